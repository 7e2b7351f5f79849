// The text pdftotext reads from a previewed document written as PDF (empty, with skipped set,
// when pdftotext is not installed).
#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/report/ReportDocument.h"

inline QString PdfTexto(const ReportDocument& doc, bool* semPdftotext = nullptr)
{
    if (semPdftotext) *semPdftotext = false;
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        if (semPdftotext) *semPdftotext = true;
        return QString();
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
    SaveReportPdf(doc, pdf);
    if (qEnvironmentVariableIsSet("KORVA_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("KORVA_KEEP_PDF"));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdftotext's layout keeps the gaps between columns; the checks read the lines with every run
// of blanks made one.
inline QString Simplificado(const QString& texto)
{
    QStringList linhas;
    for (const QString& l : texto.split(QLatin1Char('\n'))) linhas << l.simplified();
    return linhas.join(QLatin1Char('\n'));
}
