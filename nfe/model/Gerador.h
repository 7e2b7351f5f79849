// The XML text builder: an XML document built as plain text, one element at a time, each
// value checked against the layout's rules while it is written (type, minimum and maximum
// size, decimals, whether the element is mandatory). Every breach becomes one line of the
// alert list instead of an exception, so a writer produces the whole document and the caller
// decides afterwards what to do with the alerts. The same builder can at the same time fill
// a pipe-separated TXT file from a template layout.
//
// Every XML writer of the system goes through it. One builder serves one document: nothing
// is reset between documents.
//
// The text is Unicode; SalvarArquivo writes it as UTF-8 without a byte-order mark. Text
// content passes the filter of FiltrarTextoXML: a character that the layout's text type
// forbids is left out and its field gets the alert
//   Caractere não permitido: "–" (U+2013)
// (for a control character the quoted character is left out: "Caractere não permitido:
// (U+0008)").
#pragma once

#include <QString>
#include <QStringList>

#include "nfe/model/Conversao.h"
#include "platform/DateTime.h"
#include "platform/Money.h"

enum TfisFormatoGravacao { fgXML, fgTXT };

// The value of a field: text, integer, float, exact decimal, date-time or Boolean, kept as the
// caller passed it (the alerts quote it).
class TValorCampo {
public:
    enum class Tipo { Texto, Inteiro, Real, Decimal, DataHora, Logico };

    TValorCampo() : FTipo(Tipo::Texto) {}
    TValorCampo(const QString& v) : FTipo(Tipo::Texto), FTexto(v) {}
    TValorCampo(const char* v) : FTipo(Tipo::Texto), FTexto(QString::fromUtf8(v)) {}
    TValorCampo(QLatin1String v) : FTipo(Tipo::Texto), FTexto(v) {}
    TValorCampo(int v) : FTipo(Tipo::Inteiro), FInteiro(v) {}
    TValorCampo(unsigned v) : FTipo(Tipo::Inteiro), FInteiro(v) {}
    TValorCampo(long v) : FTipo(Tipo::Inteiro), FInteiro(v) {}
    TValorCampo(long long v) : FTipo(Tipo::Inteiro), FInteiro(v) {}
    TValorCampo(double v) : FTipo(Tipo::Real), FReal(v) {}
    TValorCampo(const Money& v) : FTipo(Tipo::Decimal), FDecimal(v) {}
    TValorCampo(TDateTime v) : FTipo(Tipo::DataHora), FReal(v.value()) {}
    TValorCampo(bool v) : FTipo(Tipo::Logico), FInteiro(v ? 1 : 0) {}

    Tipo tipo() const { return FTipo; }
    // The value as text, as the caller passed it (numbers with a point, dates in the XML form).
    QString ComoTexto() const;
    // Whole numbers: the integer kinds, a whole float or decimal, a text holding an integer.
    bool ComoInteiro(qint64& v) const;
    // The value as a decimal text ("-12.5"); false when it is not a number.
    bool ComoTextoDecimal(QString& v) const;
    // The exact decimal, when the value is one.
    const Money* ComoDecimal() const { return FTipo == Tipo::Decimal ? &FDecimal : nullptr; }
    TDateTime ComoDataHora() const;
    bool ComoLogico() const;

private:
    Tipo FTipo;
    QString FTexto;
    qint64 FInteiro = 0;
    double FReal = 0;
    Money FDecimal;
};

struct TGeradorOpcoes {
    QChar DecimalChar = QLatin1Char('.');
    bool SomenteValidar = false;  // check and raise alerts, write nothing
    bool IdentarXML = false;      // each element on its own line, indented, followed by CR LF
    bool RetirarEspacos = true;   // collapse runs of blanks in text content
    bool RetirarAcentos = true;   // fold accented letters in text content
    int NivelIdentacao = 0;       // current indentation level (kept by the builder)
    int TamanhoIdentacao = 3;     // blanks per level
    bool SuprimirDecimais = false;  // whole numbers of decimal fields without decimals
    bool TagVaziaNoFormatoResumido = true;  // an empty mandatory element as "<x/>"
    QString FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    // Kept for the callers' configuration; the builder always turns line breaks into ";".
    QString QuebraLinha;
};

class TGerador {
public:
    TGerador() = default;

    QString ArquivoFormatoXML;  // the XML built so far
    QString ArquivoFormatoTXT;  // the TXT built so far (only while LayoutArquivoTXT has lines)
    QStringList LayoutArquivoTXT;  // TXT templates, one per record
    QStringList ListaDeAlertas;    // alert lines, in the order they arose
    QString TagNivel;   // the path of open groups, "<tag>" concatenated; used in alerts
    QString IDNivel;    // the ID (upper case) of the last group opened; selects TXT records
    TGeradorOpcoes Opcoes;
    QString Prefixo;    // namespace prefix of the prefixed variants
    // Lists "|tag beginning|...|": groups that do not enter TagNivel; groups written one
    // indentation level lower.
    QString IgnorarTagNivel;
    QString IgnorarTagIdentacao;

    // An opening group ("det nItem=\"1\"") or a closing one ("/det"); ID is the group's
    // layout ID, used by the TXT side.
    void wGrupo(const QString& TAG, const QString& ID = QString(), bool Identar = true);
    // One element. ocorrencias: 1 mandatory, 0 optional.
    void wCampo(TfisTipoCampo Tipo, const QString& ID, const QString& TAG, int min, int max, int ocorrencias,
                const TValorCampo& valor, const QString& Descricao = QString(), bool ParseTextoXML = true,
                const QString& Atributo = QString());
    // A CNPJ or a CPF element, chosen by the number of digits.
    void wCampoCNPJCPF(const QString& ID1, const QString& ID2, const QString& CNPJCPF, bool obrigatorio = true,
                       bool PreencheZeros = true);
    // Country-aware variants: a checked number for Brazil (1058), an empty element otherwise.
    void wCampoCNPJ(const QString& ID, const QString& CNPJ, int cPais, bool obrigatorio);
    void wCampoCPF(const QString& ID, const QString& CPF, int cPais, bool obrigatorio);
    void wAlerta(const QString& ID, const QString& TAG, const QString& Descricao, const QString& Alerta);
    // Appends a pre-built fragment unchanged.
    void wTexto(const QString& Texto);
    // wCampo and wGrupo with Prefixo before the tag name.
    void wCampoNFSe(TfisTipoCampo Tipo, const QString& ID, const QString& TAG, int min, int max, int ocorrencias,
                    const TValorCampo& valor, const QString& Descricao = QString(), bool ParseTextoXML = true,
                    const QString& Atributo = QString());
    void wGrupoNFSe(const QString& TAG, const QString& ID = QString(), bool Identar = true);

    // TXT side.
    void gtNivel(const QString& ID);
    void gtCampo(const QString& Tag, const QString& ConteudoProcessado);
    void gtAjustarRegistros(const QString& ID);

    // Writes the XML or the TXT as UTF-8 without a byte-order mark; EFileError when the file
    // cannot be written.
    bool SalvarArquivo(const QString& CaminhoArquivo, TfisFormatoGravacao FormatoGravacao = fgXML);

private:
    QString indentacao() const;
};
