// What the SAT documents (sale, cancellation, network settings) share: the two views of one
// emission date-time, and the way their XML bytes become text for the reader.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cmath>

#include "nfe/model/Conversao.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "platform/DateTime.h"

class TGerador;
class TSignature;

namespace cfe_comum {

// The whole-day part, and the time of day on day 0.
inline TDateTime Dia(TDateTime v)
{
    return TDateTime(std::trunc(v.value()));
}

inline TDateTime Hora(TDateTime v)
{
    return TDateTime(v.value() - std::trunc(v.value()));
}

// `atual` with the day of `v`, and with the time of day of `v`.
inline TDateTime ComDia(TDateTime atual, TDateTime v)
{
    return TDateTime(Dia(v).value() + Hora(atual).value());
}

inline TDateTime ComHora(TDateTime atual, TDateTime v)
{
    return TDateTime(Dia(atual).value() + Hora(v).value());
}

// The signature block of a document whose Id is `id`, written when the option says so
// (always, never, only a signed block, only an unsigned one); its reference is "#CFe" and the
// digits of the Id.
void GerarAssinatura(TGerador& g, TSignature& s, TfisTagAssinatura opcao, const QString& id);

// The XML encoding test: the first 50 characters name UTF-8 as the encoding, in any case and
// with either quote (encoding="UTF-8", encoding='utf-8').
bool DeclaraUtf8(const QString& texto);
// The length of the XML declaration ("<?xml ... ?>") the text begins with, blanks before it
// included; 0 when it begins with none.
qsizetype TamanhoDeclaracao(const QString& texto);
// The text a reader gets from XML bytes: a text that declares UTF-8 decoded as UTF-8 (the
// 8-bit page when the bytes are no UTF-8) with its declaration removed; any other through
// the UTF-8-or-Windows-1252 rule.
QString TextoDoXML(const QByteArray& bytes);
// The bytes of a file; EFileError when it cannot be read.
QByteArray LeArquivo(const QString& nome);
// Writes the bytes as they are (file created or replaced, no folder made); EFileError when it
// cannot. An empty name writes nothing.
void GravaArquivo(const QString& nome, const QByteArray& bytes);
// The log line of the SAT units is the integrator's (nfe/transmission/ZUZuDFeUtil.h).
using ::GravarLinhaDeLog;

// What a SAT document does with its XML text and its file: D gives GerarXML(bool) and
// LerTexto(text), its reader run over a text.
template <class D>
class TDocumentoSAT {
public:
    // The file last loaded or saved.
    QString NomeArquivo;

    // XMLOriginal when there is one, otherwise the full form generated now.
    QByteArray AsXMLString() { return FXMLOriginal.isEmpty() ? static_cast<D*>(this)->GerarXML(false) : FXMLOriginal; }
    // Reads the bytes into the model and keeps them untouched as XMLOriginal.
    void SetXMLString(const QByteArray& AValue)
    {
        static_cast<D*>(this)->LerTexto(TextoDoXML(AValue));
        FXMLOriginal = AValue;
    }
    const QByteArray& XMLOriginal() const { return FXMLOriginal; }
    // The alert lines of the last GerarXML.
    const QStringList& Alertas() const { return FAlertas; }
    // The file's bytes through SetXMLString; EFileError when it cannot be read (the model left
    // as it was).
    bool LoadFromFile(const QString& AFileName)
    {
        SetXMLString(LeArquivo(AFileName));
        NomeArquivo = AFileName;
        return true;
    }
    // AsXMLString's bytes written as they are (no line break, no folder made); an empty name
    // writes nothing. EFileError when the file cannot be written.
    bool SaveToFile(const QString& AFileName)
    {
        GravaArquivo(AFileName, AsXMLString());
        NomeArquivo = AFileName;
        return true;
    }

protected:
    QByteArray FXMLOriginal;
    QStringList FAlertas;
};

}  // namespace cfe_comum
