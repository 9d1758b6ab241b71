-- Trigram similarity: the import finds duplicate establishments and operators by similar names and addresses.
CREATE EXTENSION IF NOT EXISTS pg_trgm;
-- Edit distance: a misspelt word still counts as the word it stands for.
CREATE EXTENSION IF NOT EXISTS fuzzystrmatch;
