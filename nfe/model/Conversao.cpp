/*
 * Turns the coded fields of the fiscal layouts into text and back by looking them up in the
 * constant lists of Conversao.h. Most converters hand one list to StrToEnumerado or
 * EnumeradoToStr, and the text direction ends in the case-blind comparison defined first here.
 * State codes, CSOSN groups, process descriptions and event types have their own loops, switches
 * or index look-ups. Nothing is stored between calls, so order does not matter, but a reader must
 * test ok, because an unknown text still yields a usable-looking value.
 */
#include "nfe/model/Conversao.h"

namespace Conversao_detail {

namespace {
// Valid only below 0x80, which both callers check first: the cast to char drops the high byte, so
// U+0161 would come out as 'a'.
char MinusculaAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char(c - u'A' + 'a') : char(c);
}

// The unsigned cast matters where char is signed: UTF-8 bytes above 0x7F would be negative there
// and never reach 0x80.
bool SoAscii(const char* t)
{
    for (; *t; ++t)
        if (static_cast<unsigned char>(*t) >= 0x80)
            return false;
    return true;
}
} // namespace

// Lengths can be compared first because ASCII folding never changes them. Units beyond ASCII must
// be identical, so "É" and "é" differ.
bool MesmoTextoSemCaixa(QStringView s, QStringView texto)
{
    if (s.size() != texto.size())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t a = s[i].unicode(), b = texto[i].unicode();
        if (a == b)
            continue;
        if (a >= 0x80 || b >= 0x80 || MinusculaAscii(a) != MinusculaAscii(b))
            return false;
    }
    return true;
}

bool MesmoTextoSemCaixa(QStringView s, const char* texto)
{
    if (!texto)
        return s.isEmpty();
    // Bytes and UTF-16 units line up only in pure ASCII: "Cartão" has 7 bytes but 6 units. Other
    // texts are decoded first; the temporary string outlives the call that views it.
    if (!SoAscii(texto))
        return MesmoTextoSemCaixa(s, QStringView(QString::fromUtf8(texto)));
    qsizetype i = 0;
    for (; texto[i]; ++i) {
        if (i >= s.size())
            return false;
        const char16_t a = s[i].unicode();
        if (a >= 0x80 || MinusculaAscii(a) != MinusculaAscii(char16_t(texto[i])))
            return false;
    }
    // The list text has ended here; a longer s such as "10" against "1" is refused.
    return i == s.size();
}

} // namespace Conversao_detail

// One text-to-value and one value-to-text converter over one code list.
#define CONVERSAO_PAR(Nome, Tipo, Lista)                                                 \
    QString Nome##ToStr(Tipo t) { return EnumeradoToStr(t, Codigos::Lista); }            \
    Tipo StrTo##Nome(bool& ok, const QString& s) { return StrToEnumerado(ok, s, Codigos::Lista); }

// Each line defines both directions over one list, for example TipoAmbienteToStr and
// StrToTipoAmbiente. Converters that go one way, or use a different list for each direction, are
// written out below.
CONVERSAO_PAR(TipoAmbiente, TfisTipoAmbiente, TipoAmbiente)
CONVERSAO_PAR(TipoEmissao, TfisTipoEmissao, TipoEmissao)
CONVERSAO_PAR(TipoImpressao, TfisTipoImpressao, TipoImpressao)
CONVERSAO_PAR(ProcessoEmissao, TfisProcessoEmissao, ProcessoEmissao)
CONVERSAO_PAR(IndicadorPagamento, TfisIndicadorPagamento, IndicadorPagamento)
CONVERSAO_PAR(DestinoOperacao, TfisDestinoOperacao, DestinoOperacao)
CONVERSAO_PAR(ConsumidorFinal, TfisConsumidorFinal, ConsumidorFinal)
CONVERSAO_PAR(PresencaComprador, TfisPresencaComprador, PresencaComprador)
CONVERSAO_PAR(indIEDest, TfisindIEDest, indIEDest)
CONVERSAO_PAR(CRT, TfisCRT, CRT)
CONVERSAO_PAR(IndicadorTotal, TfisIndicadorTotal, IndicadorTotal)
CONVERSAO_PAR(ECFModRef, TfisECFModRef, ECFModRef)
CONVERSAO_PAR(TipoViaTransp, TfisTipoViaTransp, TipoViaTransp)
CONVERSAO_PAR(TipoIntermedio, TfisTipoIntermedio, TipoIntermedio)
CONVERSAO_PAR(FormaPagamento, TfisFormaPagamento, FormaPagamento)
CONVERSAO_PAR(BandeiraCartao, TfisBandeiraCartao, BandeiraCartao)
CONVERSAO_PAR(tpIntegra, TtpIntegra, tpIntegra)

CONVERSAO_PAR(OrigemMercadoria, TfisOrigemMercadoria, OrigemMercadoria)
CONVERSAO_PAR(DeterminacaoBaseIcms, TfisDeterminacaoBaseIcms, DeterminacaoBaseIcms)
CONVERSAO_PAR(DeterminacaoBaseIcmsST, TfisDeterminacaoBaseIcmsST, DeterminacaoBaseIcmsST)
CONVERSAO_PAR(MotivoDesoneracaoICMS, TfisMotivoDesoneracaoICMS, MotivoDesoneracaoICMS)
CONVERSAO_PAR(CstIpi, TfisCstIpi, CstIpi)
CONVERSAO_PAR(CstPis, TfisCstPis, CstPis)
CONVERSAO_PAR(CstCofins, TfisCstCofins, CstCofins)
CONVERSAO_PAR(ISSQNcSitTrib, TfisISSQNcSitTrib, ISSQNcSitTrib)
CONVERSAO_PAR(indISS, TfisindISS, indISS)
CONVERSAO_PAR(indIncentivo, TfisindIncentivo, indIncentivo)
CONVERSAO_PAR(RegTribISSQN, TfisRegTribISSQN, RegTribISSQN)

CONVERSAO_PAR(TipoAutor, TfisTipoAutor, TipoAutor)
CONVERSAO_PAR(IndicadorContinuacao, TfisIndicadorContinuacao, IndicadorContinuacao)
CONVERSAO_PAR(IndOperacao, TfisIndOperacao, IndOperacao)
CONVERSAO_PAR(IndicadorProcesso, TfisIndicadorProcesso, IndicadorProcesso)
CONVERSAO_PAR(RegTrib, TfisRegTrib, RegTrib)
CONVERSAO_PAR(indRatISSQN, TfisindRatISSQN, indRatISSQN)
CONVERSAO_PAR(indRegra, TfisindRegra, indRegra)
CONVERSAO_PAR(CodigoMP, TfisCodigoMP, CodigoMP)

#undef CONVERSAO_PAR

QString FormaPagamentoToDescStr(TfisFormaPagamento t)
{
    return EnumeradoToStr(t, Codigos::FormaPagamentoDescricao);
}

// Not interchangeable with UFparaCodigo, which answers 0, not -1, for an unknown abbreviation.
int UFToCUF(const QString& UF)
{
    for (const auto& uf : Codigos::UF)
        if (UF == QLatin1String(uf.Sigla))
            return uf.Codigo;
    return -1;
}

// The list holds only the 27 states, so 90 gives an empty text here, whereas CodigoParaUF gives
// "DF".
QString CUFToUF(int cUF)
{
    for (const auto& uf : Codigos::UF)
        if (uf.Codigo == cUF)
            return QString::fromLatin1(uf.Sigla);
    return {};
}

// Writing loses the distinction between plain and special values: cstPart10 becomes "10", which
// StrToCSTIcms reads back as cst10.
QString CSTIcmsToStr(TfisCSTIcms t)
{
    return EnumeradoToStr(t, Codigos::CSTIcmsEscrita);
}

TfisCSTIcms StrToCSTIcms(bool& ok, const QString& s)
{
    return StrToEnumerado(ok, s, Codigos::CSTIcmsLeitura);
}

// cst45, cstVazio, cstICMSOutraUF and cstICMSSN have no pair and give an empty text.
QString CSTIcmsToIdGrupoStr(TfisCSTIcms t)
{
    return EnumeradoToStr(t, Codigos::CSTIcmsIdGrupo);
}

QString CSOSNIcmsToStr(TfisCSOSNIcms t)
{
    return EnumeradoToStr(t, Codigos::CSOSNIcmsEscrita);
}

// The "0" written for csosnVazio is not in this list: it comes back as csosnVazio, the first
// pair's value, but with ok false.
TfisCSOSNIcms StrToCSOSNIcms(bool& ok, const QString& s)
{
    return StrToEnumerado(ok, s, Codigos::CSOSNIcmsLeitura);
}

// Several codes share one group, so 103, 300 and 400 all answer "102"; csosnVazio has no group and
// gives an empty text.
QString CSOSNIcmsToGrupoStr(TfisCSOSNIcms t)
{
    switch (t) {
    case csosn101: return QStringLiteral("101");
    case csosn102:
    case csosn103:
    case csosn300:
    case csosn400: return QStringLiteral("102");
    case csosn201: return QStringLiteral("201");
    case csosn202:
    case csosn203: return QStringLiteral("202");
    case csosn500: return QStringLiteral("500");
    case csosn900: return QStringLiteral("900");
    case csosnVazio: break;
    }
    return {};
}

// The cases are grouped exactly as in CSOSNIcmsToGrupoStr; keep both switches in step, or a
// group's name and its ID will disagree.
QString CSOSNIcmsToIdGrupoStr(TfisCSOSNIcms t)
{
    switch (t) {
    case csosn101: return QStringLiteral("10c");
    case csosn102:
    case csosn103:
    case csosn300:
    case csosn400: return QStringLiteral("10d");
    case csosn201: return QStringLiteral("10e");
    case csosn202:
    case csosn203: return QStringLiteral("10f");
    case csosn500: return QStringLiteral("10g");
    case csosn900: return QStringLiteral("10h");
    case csosnVazio: break;
    }
    return {};
}

QString IndicadorEmissorToStr(TfisIndicadorEmissor t)
{
    return EnumeradoToStr(t, Codigos::IndicadorEmissor);
}

TfisSituacaoManifDest StrToSituacaoManifDest(bool& ok, const QString& s)
{
    return StrToEnumerado(ok, s, Codigos::SituacaoManifDest);
}

// An unknown text returns snAutorizado with ok false, so the value means nothing until ok has been
// tested.
TSituacaoDFe StrToSituacaoDFe(bool& ok, const QString& s)
{
    return StrToEnumerado(ok, s, Codigos::SituacaoDFe);
}

TpcteModal StrToModal(bool& ok, const QString& s)
{
    return StrToEnumerado(ok, s, Codigos::Modal);
}

QString IndicadorProcessoToDescStr(TfisIndicadorProcesso t)
{
    switch (t) {
    case ipSEFAZ: return QStringLiteral("SEFAZ");
    case ipJusticaFederal: return QStringLiteral("JUSTIÇA FEDERAL");
    case ipJusticaEstadual: return QStringLiteral("JUSTIÇA ESTADUAL");
    case ipSecexRFB: return QStringLiteral("SECEX / RFB");
    case ipOutros: return QStringLiteral("OUTROS");
    }
    return {};
}

QString CodigoMPToDescStr(TfisCodigoMP t)
{
    return EnumeradoToStr(t, Codigos::CodigoMPDescricao);
}

// The position in the table is the value: "110111" is found at index 2, which is teCancelamento.
// Reordering the table or the enumeration alone would silently change meanings, as the
// static_assert compares only their sizes.
TfisTpEvento StrToTpEvento(bool& ok, const QString& s)
{
    ok = false;
    for (std::size_t i = 0; i < std::size(Codigos::TpEvento); ++i)
        if (Conversao_detail::MesmoTextoSemCaixa(s, Codigos::TpEvento[i].Codigo)) {
            ok = true;
            return static_cast<TfisTpEvento>(i);
        }
    // The text "-99999" also gives teNaoMapeado, but with ok true; only ok tells the two apart.
    return teNaoMapeado;
}

QString TpEventoToStr(TfisTpEvento t)
{
    // A negative value turns into a huge unsigned one, so the single upper bound check covers both
    // ends and gives an empty text.
    const auto i = static_cast<std::size_t>(t);
    return i < std::size(Codigos::TpEvento) ? QString::fromLatin1(Codigos::TpEvento[i].Codigo) : QString();
}

QString TpEventoToNomeStr(TfisTpEvento t)
{
    const auto i = static_cast<std::size_t>(t);
    return i < std::size(Codigos::TpEvento) ? QString::fromLatin1(Codigos::TpEvento[i].Nome) : QString();
}
