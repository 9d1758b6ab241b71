#pragma once

// The tree of duplicate candidates of the import wizard as data: its columns, which rows are drawn bold or grey,
// and the filters of its popup menu. Establishments hang under their operator (key ID, parent D0101_ID3, root -1).

#include <QList>
#include <QString>

class TovkDatasource;

struct CandidateColumn {
    QString field;
    QString caption;
    bool check = false; // a check box for 1/0
};
const QList<CandidateColumn> &candidateColumns();

constexpr const char *CandidateKeyField = "ID";
constexpr const char *CandidateParentField = "D0101_ID3";
constexpr const char *CandidateRoot = "-1";

// The current row of the candidates.
bool candidateIsBold(const TovkDatasource *Row);
bool candidateIsGrey(const TovkDatasource *Row);

struct CandidateMenuFilter {
    QString caption;
    QString shortcut;
    QString filter; // empty: every row
};
// "alle", "nur angemeldete", "nur abgemeldete", in this order.
const QList<CandidateMenuFilter> &candidateMenuFilters();
