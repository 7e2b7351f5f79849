#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace {
QString& programFolderOverride() { static QString f; return f; }

bool isSection(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (t.startsWith('[') && t.contains(']')) { if (name) *name = t.mid(1, t.indexOf(']') - 1).trimmed(); return true; }
    return false;
}
}

QString ProgramFolder()
{
    if (!programFolderOverride().isEmpty()) return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolderForTests(const QString& folder) { programFolderOverride() = folder; }

QStringList TIniFile::lines() const
{
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split('\n');
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    QString current;
    bool in = false;
    for (const QString& line : lines()) {
        QString name;
        if (isSection(line, &name)) { in = name.compare(section, Qt::CaseInsensitive) == 0; continue; }
        if (!in) continue;
        const int eq = line.indexOf('=');
        if (eq < 0) continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) return line.mid(eq + 1).trimmed();
    }
    return def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    const int v = ReadString(section, key, QString()).toInt(&ok);
    return ok ? v : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString& section) const
{
    for (const QString& line : lines()) { QString n; if (isSection(line, &n) && n.compare(section, Qt::CaseInsensitive) == 0) return true; }
    return false;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    const QString marker = QStringLiteral("\x01");
    return ReadString(section, key, marker) != marker;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    QStringList ls = lines();
    if (!ls.isEmpty() && ls.last().isEmpty()) ls.removeLast();
    int sectionLine = -1, lastInSection = -1;
    bool in = false;
    for (int i = 0; i < ls.size(); ++i) {
        QString name;
        if (isSection(ls[i], &name)) {
            in = name.compare(section, Qt::CaseInsensitive) == 0;
            if (in) { sectionLine = i; lastInSection = i; }
            continue;
        }
        if (!in) continue;
        if (!ls[i].trimmed().isEmpty()) lastInSection = i;
        const int eq = ls[i].indexOf('=');
        if (eq >= 0 && ls[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            ls[i] = ls[i].left(eq).trimmed() + '=' + value;
            sectionLine = -2;
            break;
        }
    }
    if (sectionLine == -1) { ls << '[' + section + ']' << key + '=' + value; }
    else if (sectionLine >= 0) ls.insert(lastInSection + 1, key + '=' + value);
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write((ls.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    f.commit();
}
