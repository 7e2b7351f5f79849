// The XML text reader: values read out of an XML text by plain text search, without building
// a tree and without validating the XML. A reader narrows the text step by step: it extracts
// a group (the text from a start tag to its end tag) at a nesting level, which becomes the
// current group, and then reads typed fields and attributes of that group by tag name.
//
// Tolerant by design: unknown elements are skipped, missing fields read as empty or zero, and
// tag-name case does not matter for fields. rCampo raises only for the types that cannot be
// read and for dates or times that are not dates or times (EConvertError).
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

#include "nfe/model/Conversao.h"
#include "platform/DateTime.h"
#include "platform/Money.h"

// A value read by rCampo: text (tcStr, tcEsp), integer (tcInt), float (the decimal types) or
// date-time (the date and time types). Asking for another kind converts.
class TValorLido {
public:
    enum class Tipo { Texto, Inteiro, Real, DataHora };

    TValorLido() = default;
    static TValorLido Texto(const QString& v);
    static TValorLido Inteiro(qint64 v);
    static TValorLido Real(double v, const QString& texto);
    static TValorLido DataHora(TDateTime v);

    Tipo tipo() const { return FTipo; }
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    // The amount read exactly from the element's text (four decimals, halves away from zero).
    Money AsMoney() const;
    TDateTime AsDateTime() const;

    operator QString() const { return AsString(); }

private:
    Tipo FTipo = Tipo::Texto;
    QString FTexto;
    qint64 FInteiro = 0;
    double FReal = 0;
};

class TLeitor {
public:
    TLeitor();

    QString Arquivo;  // the whole XML text being read
    QString Grupo;    // the group last extracted by rExtrai, start and end tags included
    // Levels 0 to 10: level 0 is Arquivo at every extraction; level n the group last
    // extracted at level n.
    QStringList Nivel;

    // Reads the file: UTF-8 with or without a byte-order mark, UTF-16 with one, otherwise
    // Windows-1252. The lines come back joined by CR LF, with a CR LF after the last. A
    // missing or unreadable file raises EFileError.
    bool CarregarArquivo(const QString& CaminhoArquivo);
    // Arquivo becomes the stream's text (decoded as above, line ends kept).
    bool CarregarArquivo(QIODevice& Stream);

    // The item-th group TagInicio...TagFim (TagFim empty: the same as TagInicio) inside the
    // group held at level nivel - 1; stored at level nivel and in Grupo. Empty when not found
    // (Grupo too).
    QString rExtrai(int nivel, const QString& TagInicio, const QString& TagFim = QString(), int item = 1);
    // Every group Tag...Tag of the level nivel - 1 in turn, the ones rExtrai(nivel, Tag,
    // QString(), 1), (..., 2), ... give up to the first empty one: each is stored at level nivel
    // and in Grupo and `cada` runs. One walk over the text, however many groups it holds.
    void rExtraiCada(int nivel, const QString& Tag, const std::function<void()>& cada);
    // The content of the first TAG element of Grupo, converted by type; a field found only
    // after the stop tag reads as empty.
    TValorLido rCampo(TfisTipoCampo Tipo, const QString& TAG, const QString& TAGparada = QString());
    // The CNPJ element, or the CPF element when the CNPJ is blank.
    QString rCampoCNPJCPF(const QString& TAGparada = QString());
    // The value of an attribute ("Id=", "versao=") of the element Tag (empty: the whole group).
    QString rAtributo(const QString& Atributo, const QString& Tag = QString());
    // The position (1-based) of the last occurrence of SubStr in S; 0 when absent.
    int PosLast(const QString& SubStr, const QString& S) const;

private:
    // Grupo in upper case, kept while Grupo is the same text: a group is read field by field,
    // so it is upper-cased once rather than for every field. FFonte shares Grupo's data: as
    // long as it does, Grupo has not changed.
    QString FFonte;
    QString FMaiusculas;
    const QString& GrupoEmMaiusculas();
};
