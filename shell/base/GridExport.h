// Writing a grid to office files: CSV, HTML, XML, a word-processor document (RTF)
// and a spreadsheet (.xlsx). The grid's visible columns, in the order the user
// sees them, with their titles and the texts the grid shows; number cells go to the
// spreadsheet as numbers.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "shell/base/FormBaseHooks.h"

class QTableView;

struct TCelulaExportacao {
    QString texto;     // as the grid shows it
    QVariant numero;   // the value as a number (double) for number columns; invalid otherwise
    int casas = -1;    // decimals the grid shows for a number (-1: whole number)
    QVariant data;     // the value as a QDate or QDateTime for date columns; invalid otherwise
};

struct TTabelaExportacao {
    QString titulo = QStringLiteral("Grid to HTML Export");
    QStringList titulos;
    std::vector<std::vector<TCelulaExportacao>> linhas;
};

// What the grid shows: visible columns in visual order, every row of its model.
TTabelaExportacao TabelaDaGrade(QTableView* grid);

// Writes the table to the file in the given format; throws EKorva on any failure
// (a file that cannot be created, a write error).
void ExportaTabela(const TTabelaExportacao& tabela, TTipoExportacao kind, const QString& path);

// The text a word-processor document holds for a text (RTF escapes, \uN? for
// characters outside ASCII).
QString TextoRtf(const QString& s);

// The save dialog's filter and the extension appended to the chosen name for each
// kind ("Para Word" ... "Para HTML"). The spreadsheet is an .xlsx workbook and the
// word-processor document an RTF file under ".doc".
QString FiltroExportacao(TTipoExportacao kind);
QString ExtensaoExportacao(TTipoExportacao kind);
// The file an export writes for the name chosen in the save dialog: the name followed by
// the kind's extension, unless the name already ends with it (in any case), so that
// "receber.xlsx" stays "receber.xlsx".
QString ArquivoExportacao(const QString& nome, TTipoExportacao kind);
