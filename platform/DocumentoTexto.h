// A small engine for text documents in the OpenDocument format (ISO/IEC 26300, ".odt"): a
// zip package whose "content.xml" (and "styles.xml", for headers and footers) hold the text.
// It does what filling a template needs: open, replace every occurrence of a text, replace
// the next occurrence after the last replacement, save under another name, and hand the
// saved file to the desktop to be shown.
//
// Texts are found in the text of a paragraph after its runs are merged, so a tag that the
// word processor split over several styled runs is still found; the replacement goes in as
// text (escaped on writing), never as markup, so what a user typed cannot change the
// document's structure, and is not searched again by later replacements. Line breaks of the replacement become line breaks of the document,
// runs of blanks and tabs are kept as the format asks for them.
#pragma once

#include <functional>
#include <memory>
#include <QString>
#include <QStringList>

class TDocumentoTexto {
public:
    TDocumentoTexto();
    ~TDocumentoTexto();
    TDocumentoTexto(const TDocumentoTexto&) = delete;
    TDocumentoTexto& operator=(const TDocumentoTexto&) = delete;

    // Reads the package; throws EKorva when the file is missing or not a text document.
    void Abrir(const QString& arquivo);
    bool Aberto() const;
    // Replaces every occurrence of `texto` by `valor`; returns how many were replaced.
    int SubstituirTodos(const QString& texto, const QString& valor);
    // Replaces the next occurrence of `texto` after the last replacement made by this
    // routine (from the start of the document at first); false when there is none after it.
    // The search does not wrap to the start.
    bool SubstituirProximo(const QString& texto, const QString& valor);
    // Writes the document under `arquivo` (replacing a file of that name); the package's
    // other parts are copied as they are. Throws EKorva on failure, leaving no partial file.
    void SalvarComo(const QString& arquivo);
    void Fechar();

    // The document's text: paragraphs separated by "\n", line breaks as "\n", tabs as "\t".
    QString Texto() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Hands a saved document to the desktop's program for its type. Tests replace it to record
// what would have been shown; returns whether the desktop took it.
std::function<bool(const QString& arquivo)>& MostrarDocumentoHook();
bool MostrarDocumento(const QString& arquivo);
