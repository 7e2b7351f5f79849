// Small helpers shared by the bank layouts: reading fixed positions of return lines,
// amounts in cents, dates of the bank files, the check of a finished bar code, the
// occurrence tables looked up as "the layout's own, then the common one", and the
// parts of the CNAB 240 return segments that every layout reads alike.
#pragma once

#include <cstdint>
#include <map>
#include <vector>
#include <QDate>
#include <QString>

#include "bankslips/ZUZuBanco.h"
#include "bankslips/ZUZuUtil.h"
#include "platform/Money.h"

class TZUZuBoleto;
class TZUZuTitulo;

namespace ZUZuLayout {

inline const QString CRLF = QStringLiteral("\r\n");

// The first character of `s`, or `vazio` when it is empty.
inline QString Primeiro(const QString& s, QChar vazio)
{
    return s.isEmpty() ? QString(vazio) : s.left(1);
}

inline bool Positivo(const Money& v)
{
    return v.sign() > 0;
}

// The code a file writes for the kind of person: `fisica`, `juridica` or `outras`.
inline QString TipoPessoa(TZUZuPessoa p, const char* fisica, const char* juridica, const char* outras)
{
    if (p == pFisica)
        return QLatin1String(fisica);
    if (p == pJuridica)
        return QLatin1String(juridica);
    return QLatin1String(outras);
}

// The CNAB 400 trailer record: "9", blanks and the sequence number that follows the
// records already in `remessa`.
QString Trailler400(const QStringList& remessa);

// Position of the title in the slip's list (0 when it is not there).
int IndiceTitulo(TZUZuBoleto* b, TZUZuTitulo* t);

// The check that a return file is of this bank: the bank number of the header
// (positions 1-3 of a CNAB 240 header, 77-79 of a CNAB 400 one) must be `numero`.
void ConferirBancoRetorno240(const QString& header, int numero, const QString& arquivo, const QString& nomeBanco);
void ConferirBancoRetorno400(const QString& header, int numero, const QString& arquivo, const QString& nomeBanco);
// The payee of a CNAB 240 file header against the model: tax number (018-032), branch
// (053-057) and account (059-070); a file of another company, branch or account is refused.
void ValidarCedenteRetorno240(TZUZuBancoClass* banco, const QString& header);

// The payee's CNPJ or CPF as a return file writes it in a field wider than the number
// (a CPF zero-filled to 14 or 15 digits): the digits of `campo`, the zeros that fill it on
// the left taken away down to 11 digits for a person (`tipo` pFisica) and 14 for a company,
// so that it compares with the number the payee holds.
QString InscricaoDoArquivo(const QString& campo, TZUZuPessoa tipo);
// The kind of person of a file's inscription-kind field: "1" or "01" (some CNAB 400 files
// write "11") a person, any other a company.
inline TZUZuPessoa PessoaDoArquivo(int tipoInscricao)
{
    return tipoInscricao == 1 || tipoInscricao == 11 ? pFisica : pJuridica;
}

// A return occurrence that pays the title: the settlements, whole or of the remaining
// balance, that credit the payee (a partial settlement leaves the title open but is credited).
bool OcorrenciaDeLiquidacao(TZUZuTipoOcorrencia tipo);
// A return occurrence that takes the title out of the bank's collection (settled or written
// off): only these give the title a write-off date. A confirmed entry, a refused entry or a
// refused write-off leave it open.
bool OcorrenciaDeBaixa(TZUZuTipoOcorrencia tipo);

// ---------------------------------------------------------------------------
// Occurrence tables: a layout keeps the codes of one file form (240 or 400) in its
// own table and those both forms share in a common one; the own table is asked first.

struct ParOcorrencia {
    int codigo;
    TZUZuTipoOcorrencia tipo;
};
using TabelaOcorrencias = std::vector<ParOcorrencia>;
using TabelaTextos = std::map<int, QString>;
using Motivos = std::map<int, QString>;

// The type of a return occurrence code; toRetornoOutrasOcorrencias when neither table has it.
// `proprios` may be null (the layout has no own table for the file form in use).
TZUZuTipoOcorrencia TipoDaOcorrencia(int codigo, const TabelaOcorrencias* proprios, const TabelaOcorrencias& comuns);
// The two-digit code of an occurrence type; "02" when neither table has it.
QString CodigoDaOcorrencia(TZUZuTipoOcorrencia tipo, const TabelaOcorrencias* proprios,
                           const TabelaOcorrencias& comuns);
// The caption of an occurrence code; empty when neither table has it.
QString TextoDaOcorrencia(int codigo, const TabelaTextos* proprios, const TabelaTextos& comuns);
// The reason's caption from `tabela`, or "NN - Outros Motivos" when the table (or the reason) is missing.
QString MotivoOuOutros(const Motivos* tabela, int codMotivo);

// The 44-digit bar code of a title: the bank code as the layout writes it, currency 9,
// due-date factor, face value in ten digits and the layout's free field, with the
// general check digit put at position 5; refused when the result is not 44 digits.
QString CodigoBarrasComDigito(TZUZuBancoClass* banco, const QString& codigoBanco, TZUZuTitulo* t,
                              const QString& campoLivre, const QString& nomeBanco);

// The amounts of a CNAB 400 return detail that every layout reads at the same places
// (13 digits each): IOF, rebate, discount, amount received, interest and other credits.
void LerValoresDetalhe400(TZUZuTitulo* t, const QString& linha);

// ---------------------------------------------------------------------------
// CNAB 240 return segments

// The rejection reasons of a segment T (two digits each from position 214 up to
// `ultimaPosicao`): blanks are skipped, and "00" too when `ignorarZeros`; each kept
// reason is stored with the layout's caption for the title's occurrence.
void LerMotivosSegmentoT(TZUZuBancoClass* banco, TZUZuTitulo* t, const QString& linha, int ultimaPosicao,
                         bool ignorarZeros);
// The amounts and dates of a segment U that every layout reads at the same places:
// interest, discount, rebate, IOF, amount received, and the occurrence and credit
// dates (kept as they were when the line has none).
void LerValoresSegmentoU(TZUZuTitulo* t, const QString& linha);

// A title whose message has more lines than the bank's records hold is refused, naming the
// limit, instead of losing the lines that do not fit.
void ExigirLinhasMensagem(const TZUZuTitulo* t, int maximo);
// The same for a layout that writes the message's lines one after the other in one field:
// `caracteres` is the length of the text it would write.
void ExigirCaracteresMensagem(const TZUZuTitulo* t, int caracteres, int maximo);

// The text at 1-based position `pos`, `len` characters (shorter at the end of the line).
inline QString Campo(const QString& linha, int pos, int len)
{
    return linha.mid(pos - 1, len);
}

// A numeric field read in place, without building a text for it (blanks around it
// and a sign allowed); false when it is not a number.
bool NumeroNoCampo(const QString& linha, int pos, int len, int64_t& valor);

// A field read as an integer; `def` when it is not one.
inline int Inteiro(const QString& linha, int pos, int len, int def = 0)
{
    int64_t v = 0;
    return NumeroNoCampo(linha, pos, len, v) && v >= INT32_MIN && v <= INT32_MAX ? int(v) : def;
}

// A value field: the number read divided by 100; 0 when it is not a number.
inline Money Valor(const QString& linha, int pos, int len)
{
    int64_t v = 0;
    return NumeroNoCampo(linha, pos, len, v) ? ZUZu::CentsToMoney(v) : Money();
}

// A date of day, month and year (two or four digits); unset when invalid or all zeros.
inline QDate Data(const QString& dia, const QString& mes, const QString& ano)
{
    return ZUZu::ParseDate(dia + QLatin1Char('/') + mes + QLatin1Char('/') + ano);
}
inline QDate DataDDMMAA(const QString& linha, int pos)
{
    return Data(Campo(linha, pos, 2), Campo(linha, pos + 2, 2), Campo(linha, pos + 4, 2));
}
inline QDate DataDDMMAAAA(const QString& linha, int pos)
{
    return Data(Campo(linha, pos, 2), Campo(linha, pos + 2, 2), Campo(linha, pos + 4, 4));
}

inline int64_t Centavos(const Money& v)
{
    return ZUZu::ToCents(v);
}

// A rate written times 100, rounded half to even.
inline int64_t Centesimos(double v)
{
    return ZUZu::ToHundredths(v);
}

// A bar code is 44 digits or it is not printed: a payee or title setting that makes
// it longer, shorter or puts another character in it is refused with its reason.
inline void ValidarCodigoBarras(const QString& codigo, const QString& nomeBanco)
{
    bool digitos = !codigo.isEmpty();
    for (QChar c : codigo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            digitos = false;
    if (codigo.size() != 44 || !digitos)
        RaiseBoleto(QStringLiteral("Código de barras inválido para o %1: \"%2\" (%3 caracteres; são exigidos 44 dígitos).\r\n"
                                   "Verifique convênio, agência, conta, carteira e nosso número.")
                        .arg(nomeBanco, codigo).arg(codigo.size()));
}

// ---------------------------------------------------------------------------
// Credit cooperatives (Sicredi, Uniprime, Unicred): helpers shared by their layouts

// The text with every character that is not a digit counted as "0", for the check
// digits whose rule gives such a character the weight of a zero.
QString DigitosOuZero(const QString& texto);

// The digits of `texto` as a number for a numeric field of `largura` positions;
// refused (naming `descricao` and the bank) when it has more significant digits than
// the field holds, because cutting it would write another number.
int64_t NumeroSemPerda(const QString& texto, int largura, const QString& descricao, const QString& nomeBanco);

// The last `largura` characters of `texto`, zero-filled on the left; refused when the
// characters left out are not all zeros.
QString UltimosSemPerda(const QString& texto, int largura, const QString& descricao, const QString& nomeBanco);

// The reasons of a CNAB 400 return detail read at 319-328 (five two-digit codes, each
// converted strictly) under the occurrence code `cod`: 19 takes "A - Aceito" or
// "D - Desprezado" from position 295; otherwise the first reason is always kept
// ("00" and "Sem Motivo" when it is zero, unless the occurrence is one of those that
// report a zero reason: 2, 6, 9, 10, 15, 17) and the others only when not zero.
void LerMotivosDetalhe400(TZUZuBancoClass* banco, TZUZuTitulo* t, const QString& linha, int cod);

// A nosso número read from a return field wider than the bank's number: the zeros on
// the left beyond `tamanho` digits are dropped, so that the number fits the title.
QString NossoNumeroDoRetorno(const QString& campo, int tamanho);

// A return field holding the nosso número followed by its own check digit, as a remittance
// sends them: when the digits before the last character, given to the title (its wallet
// set), have that check digit for `banco`, the title keeps them and the answer is true;
// otherwise the title's number is left as it was and the answer is false.
bool LerNossoNumeroComDigito(TZUZuBancoClass* banco, TZUZuTitulo* t, const QString& campo);

// (end of the credit cooperatives' helpers)

}  // namespace ZUZuLayout

// ---------------------------------------------------------------------------
// Caixa (both arrangements) and Mercantil: return tables whose rows hold the code,
// the occurrence and its caption together, check digits, the agency of a return
// header, the size of the nosso número held while a reader runs, CNAB 400 fines.

namespace ZUZuLayout {

// One row of a return table. `volta` is false for a code that reads into an
// occurrence that no code is written back for (and that therefore has no caption).
struct LinhaRetorno {
    int codigo;
    TZUZuTipoOcorrencia tipo;
    QString texto;
    bool volta = true;
};
using TabelaRetorno = std::vector<LinhaRetorno>;

// The occurrence of a bank code; toTipoOcorrenciaNenhum for a code not in the table.
TZUZuTipoOcorrencia TipoDoCodigo(const TabelaRetorno& tabela, int codigo);
// The two-digit code of an occurrence; empty for one not in the table.
QString CodigoDoTipo(const TabelaRetorno& tabela, TZUZuTipoOcorrencia tipo);
// The caption of an occurrence, found through its code; empty when it has none.
QString DescricaoDoTipo(const TabelaRetorno& tabela, TZUZuTipoOcorrencia tipo);
// The text of a reason in `tabela` (null: no table); empty when it is not there.
QString TextoDoMotivo(const Motivos* tabela, int codMotivo);

// Modulo 11 with weights 9 down to 2 from the rightmost digit: the remainder itself is
// the digit, and a remainder of 10 gives "0".
QString DigitoRestoModulo11(TZUZuCalcDigito& modulo, const QString& digitos);
// Modulo 11 with weights 2 up to 9 from the rightmost digit: 11 minus the remainder,
// "0" for the remainders 0 and 1.
QString DigitoModulo11Padrao(TZUZuCalcDigito& modulo, const QString& digitos, int multiplicadorAtual = 0);

// Left-aligned, zero-filled on the right; a longer text keeps its first characters.
inline QString ZerosADireita(const QString& texto, int largura)
{
    return ZUZu::PadRight(texto, largura, QLatin1Char('0'));
}

// The agency of a return header as the payee holds it: a header that carries only the
// last digits of the payee's agency, padded with zeros, names the same agency.
QString AgenciaComoCedente(const QString& doArquivo, const QString& doCedente);

// The fine of a CNAB 400 detail in cents: PercentualMulta of the face value, or,
// when MultaValorFixo is set, PercentualMulta itself as the amount.
int64_t MultaEmCentavos(const TZUZuTitulo* t);
// The kind of the title's first discount as the slip prints it: its TipoDesconto, or, left
// at "no discount" on a title that gives one (ValorDesconto), a fixed amount until
// DataDesconto — or for each day paid early when it has no date.
TZUZuTipoDesconto TipoDoDesconto(const TZUZuTitulo* t);
// The protest instruction of the title: its CodigoNegativacao, or, left at cnNenhum on a
// title protested after its due date (DataProtesto), a protest counted in the kind of days
// the title's protest term is counted in.
TZUZuCodigoNegativacao NegativacaoDoTitulo(const TZUZuTitulo* t);

// The fine of a record whose code tells a percentage from an amount, the title's CodigoMulta
// choosing between them for a rate: a fine given as an amount (MultaValorFixo) goes as that
// amount in cents; a rate goes as itself times 100 with cmPercentual, and as the amount it
// gives on the face value, in cents, with cmValorFixo (its first value, which callers that
// give only a rate leave). Either way the bank charges the fine the title holds.
struct MultaComCodigo {
    bool valor;      // the number is an amount in cents (else a percentage times 100)
    int64_t numero;  // 0 when the title has no fine
};
MultaComCodigo MultaPorCodigo(const TZUZuTitulo* t);
// For a layout whose fine field holds only a percentage of the face value: a fine given as a
// fixed amount is refused with its reason, never written as that many per cent.
void ExigirMultaPercentual(const TZUZuTitulo* t, int cnab, const QString& nomeBanco);
// Two texts of digits name the same number: the zeros that fill a file's field on the left
// are not part of it.
bool MesmoNumero(const QString& a, const QString& b);

// Whole days from `de` to `ate` (negative when `ate` is earlier).
inline int64_t DiasEntre(const QDate& de, const QDate& ate)
{
    return de.daysTo(ate);
}

// Keeps the dispatcher's TamanhoMaximoNossoNum while a reader changes it, and puts
// it back when the reader ends, on an error too.
class GuardaTamanhoNossoNumero {
public:
    explicit GuardaTamanhoNossoNumero(TZUZuBancoClass* banco) : fBanco(banco), fTamanho(banco->TamanhoMaximoNossoNum()) {}
    ~GuardaTamanhoNossoNumero() { fBanco->setTamanhoMaximoNossoNum(fTamanho); }
    GuardaTamanhoNossoNumero(const GuardaTamanhoNossoNumero&) = delete;
    GuardaTamanhoNossoNumero& operator=(const GuardaTamanhoNossoNumero&) = delete;

private:
    TZUZuBancoClass* fBanco;
    int fTamanho;
};

}  // namespace ZUZuLayout

// Dates of return lines read in place, without building a text for each: the readers
// of long return files (the Caixa layouts) use them.
namespace ZUZuLayout {

// Dates of day, month and year fields read as the date helper reads "DD/MM/YY" or
// "DD/MM/YYYY": a two-digit year falls in the program's century window around this
// year, and a field that is not a date gives an unset date. The year and the window
// are taken once, when the reader starts.
class DatasDoArquivo {
public:
    DatasDoArquivo();
    QDate Data(const QString& linha, int posDia, int posMes, int posAno, int digitosAno) const;
    QDate DDMMAA(const QString& linha, int pos) const { return Data(linha, pos, pos + 2, pos + 4, 2); }
    QDate DDMMAAAA(const QString& linha, int pos) const { return Data(linha, pos, pos + 2, pos + 4, 4); }

private:
    int fBaseSeculo;  // the first year of the two-digit window
};

// A field whose text repeats from line to line of a long return (a wallet, a channel, an
// agency): read as Campo, but the same text as the last line's shares its copy.
class CampoRepetido {
public:
    CampoRepetido(int pos, int len) : fPos(pos), fLen(len) {}
    const QString& operator()(const QString& linha)
    {
        const QStringView v = QStringView(linha).mid(fPos - 1, fLen);
        if (fUltimo.isNull() || v != QStringView(fUltimo))
            fUltimo = Campo(linha, fPos, fLen);
        return fUltimo;
    }

private:
    int fPos, fLen;
    QString fUltimo;
};

// The texts a reader keeps from the lines of a long return (a payer's name, a document
// number): each is copied into a block of text shared by the titles of the reading,
// so that a title's texts cost no allocation of their own. A text taken from here is
// a string like any other: changing it gives it a copy of its own.
class TextosDaLeitura {
public:
    QString operator()(QStringView texto);
    QString Campo(const QString& linha, int pos, int len) { return (*this)(QStringView(linha).mid(pos - 1, len)); }

private:
    QString fBloco;
    qsizetype fUsado = 0;
};

}  // namespace ZUZuLayout

// ---------------------------------------------------------------------------
// Bic, Nordeste and HSBC: the one table of rejection reasons the three layouts answer
// (keyed by the occurrence of the returned title, then by the reason code).

namespace ZUZuLayout {

using TabelaMotivosPorOcorrencia = std::map<TZUZuTipoOcorrencia, Motivos>;

// The whole table (fourteen occurrences).
const TabelaMotivosPorOcorrencia& MotivosBicNordesteHSBC();
// The text of a reason under the occurrence; "NN - Outros Motivos" when the occurrence
// or the reason has no entry.
QString MotivoBicNordesteHSBC(TZUZuTipoOcorrencia tipo, int codMotivo);

// The CNAB 400 remittance code of an occurrence in the three layouts ("01" for a
// registration and for any occurrence they do not send), and its inverse.
QString CodigoRemessaBicNordesteHSBC(TZUZuTipoOcorrencia tipo);
TZUZuTipoOcorrencia TipoRemessaBicNordesteHSBC(int codigo);

// "01" registers a new title: an instruction for which the layout has no code (the
// remittance code routine gave "01" for it) would reach the bank as a second
// registration. Raises naming the occurrence, the title, the layout and the bank.
void RecusarOcorrenciaSemCodigo(const QString& codigo, TZUZuTitulo* t, int cnab, const QString& nomeBanco);

// The kind of document written at 148-149: the code of `especie` in `codigos`, or
// the text itself when it has none.
QString EspecieComoCodigo(const QString& especie, const std::map<QString, QString>& codigos);

// A value that the bank's record takes as held, `largura` characters exactly; one of
// another size is refused, naming it, instead of shifting the fields after it.
QString ExatoComoGuardado(const QString& valor, int largura, const QString& descricao, const QString& nomeBanco);

}  // namespace ZUZuLayout

// (end of the Bic, Nordeste and HSBC helpers)

// ---------------------------------------------------------------------------
// ASBACE collection key (Banestes, Banese, Banrisul, BRB)

namespace ZUZuLayout {

// The two check digits of an ASBACE key over the digits of `chaveSemDigitos` (any
// length): the first is modulo 10 with the weights 2 and 1 from the rightmost digit (a
// product above 9 counts minus 9); the second is modulo 11 with the weights 2 to 7
// over the text followed by the first digit, where a remainder of 1 raises the first
// digit by one (9 becomes 0) and the second is computed again. A text holding anything
// but digits is refused.
QString CalculaDigitosChaveASBACE(const QString& chaveSemDigitos);

// An integer text formatted with a numeric mask of the program's formats ("000,000":
// at least six digits with the thousands separator); a text that is not an integer
// fails with the conversion error.
QString NumeroComMascara(const QString& texto, const QString& mascara);

}  // namespace ZUZuLayout
// (end of the ASBACE key)

// ---------------------------------------------------------------------------
// Banco Safra (its own slip and the one with Bradesco as correspondent): the CNAB 400
// pieces both layouts write alike.

namespace ZUZuLayout {

// Titles and their total since the header of the remittance being written; each
// layout object keeps its own, and the header starts them again.
struct TotaisRemessa {
    int quantidade = 0;
    Money total;
    void zerar() { *this = TotaisRemessa(); }
    void somar(const Money& valor)
    {
        ++quantidade;
        total += valor;
    }
};

// The Safra CNAB 400 header: beneficiary code, name, "422 BANCO SAFRA", today's date
// and the remittance number.
QString HeaderSafra400(TZUZuCedente* cedente, int numeroRemessa);
// The Safra CNAB 400 trailer: titles and total since the header, the remittance
// number and the sequence after the records already in `remessa`.
QString TraillerSafra400(const TotaisRemessa& totais, int numeroRemessa, const QStringList& remessa);
// The two-character kind of document of a Safra detail ("DM" 01, "NP" 02, "NS" 03,
// "RC" 05, "DS" 09, compared trimmed and in any case); another kind is written as it
// is, and refused when it is not two characters (it would move every later field).
QString EspecieSafra400(const QString& especieDoc, const QString& nomeBanco);

}  // namespace ZUZuLayout

// (end of the Banco Safra helpers)
