// The Qt side of the dialog service: file-type filters in Qt's form and Qt's own texts
// in Portuguese.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include "platform/DialogService.h"
#include "platform/QtTranslations.h"

TEST(QtFileFilter, WindowsFormBecomesQtForm)
{
    const struct { const char* windows; const char* qt; } cases[] = {
        {"Arquivos CSV (*.CSV)|*.CSV|Todos (*.*)|*.*", "Arquivos CSV (*.CSV);;Todos (*.*)"},
        // The description without patterns gets them; several patterns go space-separated.
        {"Arquivos XML|*.xml", "Arquivos XML (*.xml)"},
        {"Planilhas (*.xls;*.xlsx)|*.xls;*.xlsx", "Planilhas (*.xls *.xlsx)"},
        {"Textos|*.txt; *.TXT", "Textos (*.txt *.TXT)"},
        // A bracket that is not a pattern list stays in the description.
        {"Arquivos CSV (Valores Separados por Vírgula) (*.CSV)|*.CSV",
         "Arquivos CSV (Valores Separados por Vírgula) (*.CSV)"},
        {"Arquivos CSV (Valores Separados por Vírgula)|*.CSV", "Arquivos CSV (Valores Separados por Vírgula) (*.CSV)"},
        // The patterns of the pair win over those the description shows.
        {"Remessa (*.rem)|*.rem;*.REM", "Remessa (*.rem *.REM)"},
        {"Retorno (ret?.txt)|ret?.txt", "Retorno (ret?.txt)"},
        // No description: the patterns alone; a trailing bar or a missing pattern.
        {"|*.pdf", "(*.pdf)"},
        {"PDF (*.pdf)|*.pdf|", "PDF (*.pdf)"},
        {"PDF (*.pdf)|*.pdf|Todos (*)", "PDF (*.pdf);;Todos (*)"},
        // Already in Qt's form, or empty: unchanged.
        {"Arquivo INI (*.ini *.INI)", "Arquivo INI (*.ini *.INI)"},
        {"Imagens (*.png *.jpg);;Todos (*)", "Imagens (*.png *.jpg);;Todos (*)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtFileFilter(QString::fromUtf8(c.windows)), QString::fromUtf8(c.qt)) << c.windows;
}

namespace {
QString qtTranslationsCancelText()
{
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}
} // namespace

TEST(QtTranslations, QtsOwnTextsInPortugueseWhenTheCatalogueIsInstalled)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(QDir(folder).filePath("qtbase_pt_BR.qm")))
        GTEST_SKIP() << "Qt's pt_BR catalogue is not installed (Debian package qt6-translations-l10n)";
    ASSERT_EQ(qtTranslationsCancelText(), "Cancel");
    QTranslator* t = InstallQtTranslations();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(qtTranslationsCancelText(), "Cancelar");
    QCoreApplication::removeTranslator(t);
    delete t;
    EXPECT_EQ(qtTranslationsCancelText(), "Cancel");
}

TEST(QtTranslations, WithoutTheCatalogueTheProgramKeepsQtsEnglishTexts)
{
    QTemporaryDir empty;
    EXPECT_EQ(InstallQtTranslations(empty.path()), nullptr);
    EXPECT_EQ(qtTranslationsCancelText(), "Cancel");
}
