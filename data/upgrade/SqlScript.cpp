/*
 * Loads SQL scripts from the program's resources and cuts them into statements. LoadSqlResource
 * registers the resources at its first call, reads the file as UTF-8 and passes the text to
 * SplitSqlScript, which keeps line breaks inside a block and drops blocks without text.
 */
#include "data/upgrade/SqlScript.h"

#include <QFile>
#include <stdexcept>

// Stays outside any namespace, as Q_INIT_RESOURCE requires.
static void initLayoutResources()
{
    Q_INIT_RESOURCE(baseline);
    Q_INIT_RESOURCE(upgrade);
    Q_INIT_RESOURCE(reference);
}

QList<SqlStatement> SplitSqlScript(const QString& script)
{
    QList<SqlStatement> out;
    QStringList block;
    bool dbnfe = false;
    auto flush = [&] {
        QString text = block.join('\n').trimmed();
        if (!text.isEmpty()) out.append({text, dbnfe});
        block.clear();
        dbnfe = false;
    };
    const QStringList lines = script.split('\n');
    for (QString line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        const QString t = line.trimmed();
        if (t == QLatin1String("^")) {
            flush();
            continue;
        }
        if (t.startsWith(QLatin1String("--"))) {
            // The mark holds for its whole block; flush clears it, so the next block goes to the
            // main database again.
            if (t == QLatin1String("-- @dbnfe")) dbnfe = true;
            continue;
        }
        block.append(line);
    }
    // The last block needs no closing "^".
    flush();
    return out;
}

QList<SqlStatement> LoadSqlResource(const QString& path)
{
    // A function-local static runs its initialiser once.
    static const bool initialised = (initLayoutResources(), true);
    (void)initialised;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Script não encontrado: " + path).toStdString());
    return SplitSqlScript(QString::fromUtf8(f.readAll()));
}

QStringList BaselineScripts()
{
    return {QStringLiteral(":/baseline/system.sql"),   QStringLiteral(":/baseline/registrations.sql"),
            QStringLiteral(":/baseline/products.sql"), QStringLiteral(":/baseline/finance.sql"),
            QStringLiteral(":/baseline/sales.sql"),    QStringLiteral(":/baseline/fiscal.sql"),
            QStringLiteral(":/baseline/events.sql"),   QStringLiteral(":/baseline/crm.sql"),
            QStringLiteral(":/baseline/lots.sql")};
}

QString BaselineDbNfeScript() { return QStringLiteral(":/baseline/dbnfe.sql"); }
