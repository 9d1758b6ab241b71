-- Oracle-style functions, packages and the table dual.
CREATE EXTENSION IF NOT EXISTS orafce;
