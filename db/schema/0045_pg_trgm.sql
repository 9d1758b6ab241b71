-- Trigram similarity: the import finds duplicate establishments and operators by similar names and addresses.
CREATE EXTENSION IF NOT EXISTS pg_trgm;
