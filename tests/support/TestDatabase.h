#pragma once

#include <QByteArray>
#include <QString>

// A private database of a test program, copied from the template that the ctest fixture builds from
// db/schema, and dropped again when the object goes. The cluster comes from TAVEK_TEST_PG.
class TestDatabase {
public:
    // Empty: a database with nothing of db/schema in it (copied from template0), as a new installation has.
    enum class Start { FromTemplate, Empty };
    explicit TestDatabase(Start start = Start::FromTemplate);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    const QString &name() const { return m_name; }
    // libpq connection string of the new database.
    QString conninfo() const;
    // Runs SQL on the database through a connection of its own; fails the test on an error.
    void exec(const QString &sql) const;
    // The first column of the first row of a query, or a null string when it has no row.
    QString scalar(const QString &sql) const;

    // Connection string of the cluster's maintenance database.
    static QString clusterConninfo();

private:
    QString m_name;
};
