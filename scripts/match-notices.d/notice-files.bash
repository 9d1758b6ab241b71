# Sourced by scripts/match-notices and db/demo/stage-notices: reads a register file and a notices file (UTF-8, ";",
# header line, dates dd.mm.yyyy) into a database that holds the schema. The caller sets `set -euo pipefail`.
notice_sql=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

register_columns="d0101_id;code;bts_bezeichnung;bts_zusatzbez;strasse;hausnr;hausnr_zusatz;plz;ort;ortsteil;betriebsart;angemeldet;abgemeldet;btr_id;btr_bez_art;btr_bezeichnung;btr_vorname;btr_name;btr_geburtsdatum;btr_rechtsform;btr_strasse;btr_hausnr;btr_plz;btr_ort"
notice_columns="uc_id;d_bts_id;usecase;meldeart;aend_grund;quelle;quelle_datum;bts_bezeichnung;bts_zusatzbez;strasse;hausnr;plz;ort;ortsteil;betriebsart;scope;gueltig_von;gueltig_bis;btr_bez_art;btr_bezeichnung;btr_vorname;btr_name;btr_geburtsdatum;btr_rechtsform;btr_strasse;btr_hausnr;btr_plz;btr_ort"

# The file must be readable and its header must name the columns in the expected order.
check_notice_file() {
    local file=$1 columns=$2 header
    [[ -r $file ]] || { echo "$(basename "$0"): cannot read $file" >&2; exit 1; }
    header=$(head -n1 "$file" | tr -d '\r' | sed 's/^\xEF\xBB\xBF//' | tr '[:upper:]' '[:lower:]')
    if [[ $header != "$columns" ]]; then
        echo "$(basename "$0"): $file: the header must read $columns" >&2
        exit 1
    fi
}

# Loads one CSV file into its table through stdin, so that no file name or content becomes SQL text.
copy_csv() {
    local conn=$1 file=$2 table=$3 columns=$4
    psql "$conn" -X -q -v ON_ERROR_STOP=1 \
        -c "COPY $table (${columns//;/,}) FROM STDIN WITH (FORMAT csv, DELIMITER ';', HEADER true)" <"$file" >/dev/null
}

# read_notice_files CONNINFO REGISTER.csv NOTICES.csv: both files into the tables csv_register and csv_notices,
# made afresh.
read_notice_files() {
    local conn=$1 register=$2 notices=$3
    check_notice_file "$register" "$register_columns"
    check_notice_file "$notices" "$notice_columns"
    psql "$conn" -X -q -v ON_ERROR_STOP=1 -f "$notice_sql/csv-tables.sql" >/dev/null
    copy_csv "$conn" "$register" csv_register "$register_columns"
    copy_csv "$conn" "$notices" csv_notices "$notice_columns"
}

# stage_notice_files CONNINFO [SQL...]: the read files into the catalogues, the register (once) and the staging
# tables (load.sql), in one transaction; each further SQL file runs first, in the same transaction.
stage_notice_files() {
    local conn=$1 files=() sql
    shift
    for sql in "$@"; do
        files+=(-f "$sql")
    done
    psql "$conn" -X -q -1 -v ON_ERROR_STOP=1 "${files[@]}" -f "$notice_sql/load.sql" >/dev/null
}

# The first error line of staging the read files after the given statement, in a transaction that is rolled back;
# empty when they can be staged.
staging_error() {
    local conn=$1 first=$2
    { echo "BEGIN;"
      echo "$first;"
      cat "$notice_sql/load.sql"
      echo "ROLLBACK;"
    } | psql "$conn" -X -q -v ON_ERROR_STOP=1 2>&1 >/dev/null | grep -m1 'ERROR:' || true
}

# try_rows CONNINFO TABLE FIRST-STATEMENT: stages each row of TABLE on its own after FIRST-STATEMENT, in one session
# and one transaction that is rolled back, each try under a savepoint; prints "line|reason" for each row that
# cannot be staged. Nothing is tried when all rows can be staged together.
try_rows() {
    local conn=$1 table=$2 first=$3
    [[ -n $(staging_error "$conn" "$first") ]] || return 0
    { echo "\\set ON_ERROR_STOP 0"
      echo "BEGIN;"
      psql "$conn" -X -q -A -t -v ON_ERROR_STOP=1 -c "SELECT line FROM $table ORDER BY line" | while read -r line; do
          echo "SAVEPOINT row_try;"
          echo "\\warn '#row $line'"
          echo "$first;"
          echo "DELETE FROM $table WHERE line <> $line;"
          echo "\\i '$notice_sql/load.sql'"
          echo "ROLLBACK TO SAVEPOINT row_try;"
      done
      echo "ROLLBACK;"
    } | psql "$conn" -X -q 2>&1 >/dev/null \
      | awk '/^#row / { line = $2; next } line != "" && /ERROR:/ { sub(/.*ERROR: +/, ""); print line "|" $0; line = "" }'
}

# drop_untakeable_rows CONNINFO REGISTER.csv NOTICES.csv: tries each row of the read files on its own (a register
# row without notices, a notice with the register) and removes those that cannot be staged, naming each on stderr
# with its file line (the header is line 1), its key and the reason. For use after staging the whole files failed.
drop_untakeable_rows() {
    local conn=$1 register=$2 notices=$3 line reason
    while IFS='|' read -r line reason; do
        report_untakeable_row "$conn" csv_register d0101_id "$register" "$line" "$reason"
    done < <(try_rows "$conn" csv_register "DELETE FROM csv_notices")
    while IFS='|' read -r line reason; do
        report_untakeable_row "$conn" csv_notices uc_id "$notices" "$line" "$reason"
    done < <(try_rows "$conn" csv_notices "SELECT 1")
}

# Names the row of TABLE with its KEY column and removes it.
report_untakeable_row() {
    local conn=$1 table=$2 key=$3 file=$4 line=$5 reason=$6
    key=$(psql "$conn" -X -q -A -t -v ON_ERROR_STOP=1 -c "SELECT $key FROM $table WHERE line = $line")
    echo "$(basename "$0"): $file line $((line + 1)) ($key) left out: $reason" >&2
    psql "$conn" -X -q -v ON_ERROR_STOP=1 -c "DELETE FROM $table WHERE line = $line" >/dev/null
}
