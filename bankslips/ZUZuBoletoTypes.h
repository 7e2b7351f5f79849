// Enumerations of the bank-slip model. Their ordinals are stored and exchanged
// (INI files, settings), so the order of the values must never change.
#pragma once

#include <cstdint>

#include "bankslips/ZUZuTipoOcorrencia.h"

// The ordinal is what IndiceZUZu carries in the INI, so a new bank goes at the end.
enum TZUZuTipoCobranca : uint8_t {
    cobNenhum, cobBancoDoBrasil, cobSantander, cobCaixaEconomica, cobCaixaSicob, cobBradesco, cobItau,
    cobBancoMercantil, cobSicred, cobBancoob, cobBanrisul, cobBanestes, cobHSBC, cobBancoDoNordeste, cobBRB,
    cobBicBanco, cobBradescoSICOOB, cobBancoSafra, cobSafraBradesco, cobBancoCECRED, cobBancoDaAmazonia,
    cobBancoDoBrasilSICOOB, cobUniprime, cobUnicredRS, cobBanese, cobCrediSIS, cobUnicredES
};
// Derived from the last value, here 27. When a value is appended, this must name the new last one,
// or LerArqIni would turn its index into cobNenhum.
constexpr int TipoCobrancaCount = cobUnicredES + 1;

enum TZUZuTipoDesconto : uint8_t {
    tdNaoConcederDesconto, tdValorFixoAteDataInformada, tdPercentualAteDataInformada, tdValorAntecipacaoDiaCorrido,
    tdValorAntecipacaoDiaUtil, tdPercentualSobreValorNominalDiaCorrido, tdPercentualSobreValorNominalDiaUtil,
    tdCancelamentoDesconto
};
// Gives 8, so ordinals 0 to 7 are accepted for both discount kinds of a title.
constexpr int TipoDescontoCount = tdCancelamentoDesconto + 1;

// The CNAB key of the INI runs the other way round: there 0 stands for c240.
enum TZUZuLayoutRemessa : uint8_t { c400, c240 };
// LerArqIni checks this one against a literal 3, so a new value needs that bound raised too.
enum TZUZuResponEmissao : uint8_t { tbCliEmite, tbBancoEmite, tbBancoReemite, tbBancoNaoReemite };
enum TZUZuCaracTitulo : uint8_t { tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor };
constexpr int CaracTituloCount = tcVendor + 1;
enum TZUZuPessoa : uint8_t { pFisica, pJuridica, pOutras };
constexpr int PessoaCount = pOutras + 1;
// The person kinds of a payee: pFisica or pJuridica only.
using TZUZuPessoaCedente = TZUZuPessoa;
// Read with a literal count of 2, as are TZUZuTipoDiasIntrucao and TZUZuTipoImpressao; a third
// value in one of them would be read as the first until that count changes.
enum TZUZuAceiteTitulo : uint8_t { atSim, atNao };
enum TZUZuTipoDiasIntrucao : uint8_t { diCorridos, diUteis };
enum TZUZuTipoImpressao : uint8_t { tipCarne, tipNormal };
enum TZUZuTipoCarteira : uint8_t { tctSimples, tctRegistrada, tctEletronica };
constexpr int TipoCarteiraCount = tctEletronica + 1;
enum TZUZuCarteiraEnvio : uint8_t { tceCedente, tceBanco };
enum TZUZuCodigoDesconto : uint8_t { cdSemDesconto, cdValorFixo };
enum TZUZuCodigoJuros : uint8_t { cjValorDia, cjTaxaMensal, cjIsento, cjValorMensal, cjTaxaDiaria };
enum TZUZuCodigoMulta : uint8_t { cmValorFixo, cmPercentual };
enum TZUZuCodigoNegativacao : uint8_t {
    cnNenhum, cnProtestarCorrido, cnProtestarUteis, cnNaoProtestar, cnNegativar, cnNaoNegativar
};
// Print layouts of the slip printer.
enum TZUZuBolLayOut : uint8_t { lPadrao, lCarne, lFatura, lPadraoEntrega, lReciboTopo, lPadraoEntrega2 };
// Gives 6; a LAYOUTBOL outside 0 to 5 selects lPadrao.
constexpr int BolLayOutCount = lPadraoEntrega2 + 1;
// Output of the slip printer.
enum TZUZuBoletoFCFiltro : uint8_t { fiNenhum, fiPDF, fiHTML, fiJPG };
