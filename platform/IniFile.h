// INI files with the Windows semantics (provisional minimal version: a fuller one replaces it).
#pragma once

#include <QString>
#include <QStringList>

class TIniFile {
public:
    explicit TIniFile(const QString& path) : path_(path) {}
    const QString& FileName() const { return path_; }
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value) { WriteString(section, key, QString::number(value)); }
    void WriteBool(const QString& section, const QString& key, bool value) { WriteString(section, key, value ? "1" : "0"); }
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
private:
    QStringList lines() const;
    QString path_;
};

// The folder of the running program (where its INI files live).
QString ProgramFolder();
void SetProgramFolderForTests(const QString& folder);
