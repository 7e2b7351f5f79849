// The receipt's fiscal documents: emission through the NF-e processing window or the
// integrator window, cancellation and voiding. The form never speaks to the tax authority:
// it fills a window, shows it, reads its results and records them.
#include <QDir>
#include <memory>

#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "fiscal/uConfiguracao_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"
#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"
#include "platform/IniFile.h"
#include "platform/Money.h"
#include "platform/Cursor.h"
#include "sales/uNFCupom.h"
#include "shell/uSenhaMaster.h"

namespace {

// Every read and write below goes to the current record of this one shared dataset, so moving its
// cursor between two calls would mix fields of two receipts.
TClientDataSet& cupomNFe() { return *DMClient->cdsCupomFiscal; }

// A closed or empty dataset and a missing column all give empty text, the same as a blank field.
// Callers that then use toInt() get 0 in each of these cases.
QString campoNFe(const char* nome)
{
    TClientDataSet& ds = cupomNFe();
    TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QString::fromLatin1(nome)) : nullptr;
    return f ? f->AsString() : QString();
}

// Unlike campoNFe, this does not test whether the dataset is open or has a record, so the caller
// must have checked that first. A missing column yields a default Money rather than an error.
QString valorNFe(const char* nome)
{
    TField* f = cupomNFe().FindField(QString::fromLatin1(nome));
    return (f ? f->AsMoney() : Money()).toSqlText(2);
}

// Puts the receipt in edit state, lets `alterar` set its fields, posts and applies.
template <typename F>
void gravarCupomNFe(F alterar)
{
    TClientDataSet& ds = cupomNFe();
    // A receipt already being edited or inserted keeps its pending changes, and they are posted
    // together with whatever `alterar` sets. An empty `alterar` therefore simply saves what is
    // pending.
    if (ds.State() != TDataSetState::dsEdit && ds.State() != TDataSetState::dsInsert) ds.Edit();
    alterar(ds);
    ds.Post();
    ds.ApplyUpdates(0);
}

// A column that the dataset lacks is skipped without notice, so a misspelt name here loses the
// value silently.
void defineNFe(TClientDataSet& ds, const char* nome, const QVariant& v)
{
    if (TField* f = ds.FindField(QString::fromLatin1(nome))) f->SetValue(v);
}

QString diretorioNFe()
{
    return LerValorIni(QDir(ProgramFolder()).filePath(QStringLiteral("ConfigCaminhos.ini")), QStringLiteral("NFe"),
                       QStringLiteral("DiretorioNFe"));
}

const QString kJaTransmitido =
    QStringLiteral("Número e Série já transmitido a SEFAZ, por favor confirme e sequência da NF-e!");

// Shows a processing window modally and keeps it in its shared variable meanwhile.
template <typename J>
void mostrarJanelaNFe(J* janela, J*& global)
{
    // The guard clears the shared variable on leaving, also when ShowModal throws. Without it the
    // variable would keep pointing to a window that the caller's unique_ptr is about to destroy.
    // The window itself outlives this call, which lets callers read its results.
    global = janela;
    struct Limpa {
        J*& g;
        ~Limpa() { g = nullptr; }
    } limpa{global};
    Dialogs().ShowModal(janela);
}

}  // namespace

// Turns the status code of an emission or query into the letter kept in NFE_SITUACAO. Any code not
// listed, 0 included, becomes "R". Cancelling and voiding do not pass through here: code 135 would
// give "R", while CancelarNFe treats it as cancelled and writes "C" itself.
QString TfNFCupom::SituacaoPorCStat(int cStat)
{
    switch (cStat) {
    case 100: return QStringLiteral("A");
    case 101: return QStringLiteral("C");
    case 104: return QStringLiteral("L");
    case 110: return QStringLiteral("D");
    default: return QStringLiteral("R");
    }
}

// Either keeps the receipt's number after asking, stops, or takes the next one in sequence;
// callers go on only when `ok` is set. `naoTomaNovo` matters only if the receipt already has a
// number: with a blank NUMERO a new one is taken whatever its value. `envia` turns on the check
// against numbers already transmitted.
TfNFCupom::NumeroNota TfNFCupom::DefinirNumeroNota(bool naoTomaNovo, bool envia)
{
    NumeroNota r;
    const QString numero = campoNFe("NUMERO").trimmed();
    const QString serie = campoNFe("SERIE").trimmed();
    if (!numero.isEmpty()) {
        const QString pergunta = QStringLiteral("Nota já com nº \"") + numero + QStringLiteral("\" NF-e informado.\r") +
                                 QStringLiteral("Selecione \"SIM\" para continuar com o mesmo numero.");
        if (MessageDlg(pergunta, MsgType::Confirmation, mbYesNo, mbNo) == ModalResult::Yes) {
            // A kept number is sent again only when it was not authorised already.
            if (envia && DMClient->VerificaNumeroSerieJaTransmitidos(numero, serie)) {
                ShowMessage(kJaTransmitido);
                return r;
            }
            r.ok = true;
            r.numero = numero;
            r.serie = serie;
            return r;
        }
        // Here the user has declined the existing number. The integrator route passes true and
        // ends here, with a message only if the series is blank; the direct window passes false
        // and falls through to a new number.
        if (naoTomaNovo) {
            if (serie.isEmpty()) {
                BringApplicationToFront();
                ShowMessage(QStringLiteral("Atenção...\rNúmero de série inválido ou inexistente."));
            }
            return r;
        }
    }
    // A new number is taken and recorded at once under the series' lock and written into
    // the receipt in the same step, so no two receipts take one number.
    const QString serieSeq = ConfigGerais::Texto(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA")).trimmed();
    const int n = DMClient2->NFe_Proximo_Numero_Sequencia(serieSeq);
    // Zero or a negative value means no number was obtained, so the receipt is left untouched.
    if (n <= 0) return r;
    // Pads with zeros to eight digits: 57 becomes "00000057". A longer number is not cut.
    r.numero = QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
    r.serie = serieSeq;
    r.novo = true;
    r.ok = true;
    // Number and series are set before a single post, so the receipt never holds the new number
    // with the old series.
    gravarCupomNFe([&](TClientDataSet& ds) {
        defineNFe(ds, "NUMERO", r.numero);
        defineNFe(ds, "SERIE", r.serie);
    });
    return r;
}

// Records a window's outcome in the receipt and then stores its XML. Nothing is written when `ok`
// is false. `ok` is separate from the status code: a result with `ok` set and an unlisted code is
// still recorded, with status "R".
void TfNFCupom::GravarResultadoNFe(const ResultadoNFe& res, bool integrador)
{
    if (!res.ok) return;
    QString chave = res.chave;
    QString chaveAcesso;
    if (integrador && bSAT) {
        chaveAcesso = chave.mid(3);
    } else {
        // The key's prefix ("NFe") is not part of it.
        while (!chave.isEmpty() && !chave.at(0).isDigit()) chave.remove(0, 1);
        // The last digit is stored apart from the rest: "NFe1234" is stripped to "1234", then
        // gives "123" here and "4" in DIGITO_CHAVE_ACESSO. CancelarNFe and the query in
        // EmitirNFeJanela join the two fields again. For an empty key the length is -1, for which
        // left() returns the whole, empty, string.
        chaveAcesso = chave.left(chave.size() - 1);
    }
    const QString digito = res.chave.right(1);
    const QString situacao = SituacaoPorCStat(res.cStat);
    auto* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    gravarCupomNFe([&](TClientDataSet& ds) {
        defineNFe(ds, "CHAVE_ACESSO", chaveAcesso);
        defineNFe(ds, "DIGITO_CHAVE_ACESSO", digito);
        defineNFe(ds, "XMLNFEGERADO", QStringLiteral("S"));
        defineNFe(ds, "XMLNFEENVIADO", QStringLiteral("S"));
        defineNFe(ds, "RESPOSTA_SEFAZ", res.resposta + QStringLiteral(" |Protocolo: ") + res.protocolo);
        defineNFe(ds, "NFE_SITUACAO", situacao);
        // Only the integrator route writes the model. If both settings are "S" the first wins and
        // 55 is stored; if neither is, MODELO_NF keeps its value.
        if (integrador && cfg) {
            if (cfg->Emit_Usar_NFe_Direto.trimmed() == QLatin1String("S"))
                defineNFe(ds, "MODELO_NF", 55);
            else if (cfg->Emit_Usar_NFCe.trimmed() == QLatin1String("S"))
                defineNFe(ds, "MODELO_NF", 65);
        }
    });
    AtualizarBotoesCupom();
    GuardarXMLNFe(situacao, res.protocolo, res.cStat, res.arquivoXML);
}

// Files the XML under the number, series and date of the current receipt. Both callers post the
// new status beforehand, so a failure here only warns the user and the recorded status stands.
bool TfNFCupom::GuardarXMLNFe(const QString& situacao, const QString& protocolo, int cStat, const QString& arquivo)
{
    const int empresa = campoNFe("ID_EMPRESA").toInt();
    const bool ok = DMClient->SalvarArquivoBancoDados_XML_Validado(
        empresa, empresa, campoNFe("NUMERO").trimmed(), campoNFe("SERIE").trimmed(), situacao,
        ModoVenda() ? QStringLiteral("NFS") : QStringLiteral("NFE"), protocolo, cStat, campoNFe("IDCUPOM").toInt(),
        cupomNFe().FieldByName(QStringLiteral("DATA")).AsDate(), arquivo);
    if (!ok) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rO XML da NF-e não foi guardado: ") + arquivo);
    }
    return ok;
}

// Goes through the integrator whatever FORMA_EMITIR_NFE says. The last argument is only a request:
// EmitirIntegrador selects the NFC-e type if Emit_Usar_NFCe is "S" and otherwise keeps NF-e.
void TfNFCupom::EmitirNFCe() { EmitirIntegrador(TfProgresso_NFe_NFCe_Vinco::obTransmitir_v, 1, true); }

// A nonzero FORMA_EMITIR_NFE selects the direct window and zero the integrator. EmitirNFe decides
// by the same setting, so a note is queried by the route that sent it as long as the setting is
// unchanged.
void TfNFCupom::VerificarNFe()
{
    if (ConfigGerais::Inteiro(QStringLiteral("FORMA_EMITIR_NFE")) != 0)
        EmitirNFeJanela(false, true);
    else
        EmitirIntegrador(TfProgresso_NFe_NFCe_Vinco::obVerificarNFe, 1, false);
}

void TfNFCupom::EmitirNFe()
{
    if (ConfigGerais::Inteiro(QStringLiteral("FORMA_EMITIR_NFE")) != 0)
        EmitirNFeJanela(false, false);
    else
        EmitirIntegrador(TfProgresso_NFe_NFCe_Vinco::obTransmitir_v, 1, false);
}

// The route depends on FORMA_VISUALIZAR_PREDANFE, not on the setting used for normal emission. The
// integrator gets the ordinary transmit process with emission type 6, while the direct window gets
// its own contingency type.
void TfNFCupom::EmitirNFeContingencia()
{
    if (ConfigGerais::Inteiro(QStringLiteral("FORMA_VISUALIZAR_PREDANFE")) != 0)
        EmitirNFeJanela(true, false);
    else
        EmitirIntegrador(TfProgresso_NFe_NFCe_Vinco::obTransmitir_v, 6, false);
}

// Runs one integrator window from filling to recording. An emission first saves the receipt and
// settles its number, and may stop there; a query skips both steps and goes straight to the
// window.
void TfNFCupom::EmitirIntegrador(int processo, int tipoEmissao, bool nfce)
{
    TClientDataSet& ds = cupomNFe();
    if (!ds.Active() || ds.IsEmpty()) return;
    const bool consulta = processo == TfProgresso_NFe_NFCe_Vinco::obVerificarNFe;
    auto* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    if (!consulta) {
        // The receipt is saved with its pending changes first; the query sends no number.
        gravarCupomNFe([](TClientDataSet&) {});
        if (!DefinirNumeroNota(true, true).ok) return;
    }
    int finalidade = campoNFe("FINALIDADE").toInt();
    if (cfg) cfg->FinalidadeEmissaoNFe(finalidade);

    std::unique_ptr<TfProgresso_NFe_NFCe_Vinco> j(JanelasFiscais::NovaProgressoVinco(this));
    j->NFe_Executar = TfProgresso_NFe_NFCe_Vinco::TExecutar_v(processo);
    j->Tipo_Geracao_NF = TfProgresso_NFe_NFCe_Vinco::obNFe_v;
    if (nfce && cfg && cfg->Emit_Usar_NFCe.trimmed() == QLatin1String("S")) j->Tipo_Geracao_NF = TfProgresso_NFe_NFCe_Vinco::obNFCe_v;
    // A query ignores `nfce` and takes the type from the settings. Both tests run, so with both
    // set to "S" the second prevails and NFC-e is queried; with neither, the NF-e type set above
    // remains.
    if (consulta && cfg) {
        if (cfg->Emit_Usar_NFe_Direto.trimmed() == QLatin1String("S")) j->Tipo_Geracao_NF = TfProgresso_NFe_NFCe_Vinco::obNFe_v;
        if (cfg->Emit_Usar_NFCe.trimmed() == QLatin1String("S")) j->Tipo_Geracao_NF = TfProgresso_NFe_NFCe_Vinco::obNFCe_v;
    }
    j->iTipoEmissao = tipoEmissao;
    j->sCaminho_integracao_nfe = diretorioNFe();
    j->sID_NumeroNF_Vinco = campoNFe("IDCUPOM");
    j->Modulo_Emissao_Sistema = TfProgresso_NFe_NFCe_Vinco::mVendaCupom_v;
    j->Tipo_Operacao_NF = ModoVenda() ? TfProgresso_NFe_NFCe_Vinco::obSaida_v : TfProgresso_NFe_NFCe_Vinco::obEntrada_v;
    j->bSAT = bSAT;
    ResultadoNFe res;
    // If the window throws, the buttons are still refreshed and nothing is recorded. The shared
    // window variable has already been cleared when this handler runs.
    try {
        mostrarJanelaNFe(j.get(), fProgresso_NFe_NFCe_Vinco);
    } catch (...) {
        AtualizarBotoesCupom();
        throw;
    }
    // The results are members of the window, so they must be copied out before the reset below
    // destroys it.
    res.ok = j->bProcesso_Geracao_OK;
    res.chave = j->sChaveAcessoNFe;
    res.cStat = j->WS_cStat;
    res.resposta = j->sRespostaSEFAZ;
    res.protocolo = j->sWS_Protocolo;
    res.arquivoXML = j->sNomeCaminhoArquivoXML;
    j.reset();
    GravarResultadoNFe(res, true);
}

// Fills what emission, query and cancellation through the direct window have in common. The caller
// still has to set the operation, number and series. InutilizarNFe does not use this and sets its
// own smaller group of fields.
void TfNFCupom::PrepararJanelaNFe(TfProgresso_NFe_NFCe& j)
{
    j.sCaminho_integracao_nfe = diretorioNFe();
    j.sID_NumeroNF_Vinco = campoNFe("IDCUPOM");
    j.Modulo_Emissao_Sistema = TfProgresso_NFe_NFCe::mVendaCupom;
    j.NFe_Referencia = TfProgresso_NFe_NFCe::obSemReferencia;
    j.iID_Destinatario = campoNFe("ID_CLIENTE").toInt();
    j.iID_Nota_ou_Cupom = campoNFe("IDCUPOM").toInt();
    j.Tipo_Operacao_NF = ModoVenda() ? TfProgresso_NFe_NFCe::obSaida : TfProgresso_NFe_NFCe::obEntrada;
}

void TfNFCupom::EmitirNFeJanela(bool contingencia, bool consulta)
{
    TClientDataSet& ds = cupomNFe();
    if (!ds.Active() || ds.IsEmpty()) return;
    // Unlike the integrator route, a query also passes through the number question here, but
    // without the check for numbers already transmitted, since for a query such a number is to be
    // expected.
    const NumeroNota num = DefinirNumeroNota(false, !consulta);
    if (!num.ok) return;

    std::unique_ptr<TfProgresso_NFe_NFCe> j(JanelasFiscais::NovaProgressoNFe(this));
    PrepararJanelaNFe(*j);
    j->NFe_Executar = consulta ? TfProgresso_NFe_NFCe::obVerificarNFe_a : TfProgresso_NFe_NFCe::obTransmitir;
    if (consulta) j->sChaveAcessoNFe = campoNFe("CHAVE_ACESSO") + campoNFe("DIGITO_CHAVE_ACESSO");
    j->NFe_TipoEmissao = contingencia ? TfProgresso_NFe_NFCe::obteContingencia : TfProgresso_NFe_NFCe::obteNormal;
    // With the callers in this file the outcome follows from the route: EmitirNFe and VerificarNFe
    // arrive with FORMA_EMITIR_NFE nonzero, giving false, and EmitirNFeContingencia with
    // FORMA_VISUALIZAR_PREDANFE nonzero, giving true.
    j->bUsarVinco_DLL = contingencia ? ConfigGerais::Inteiro(QStringLiteral("FORMA_VISUALIZAR_PREDANFE")) != 0
                                     : ConfigGerais::Inteiro(QStringLiteral("FORMA_EMITIR_NFE")) == 0;
    j->sNumNF = num.numero;
    // The window takes the series as a number, so "001" becomes 1 and text that is not numeric
    // becomes 0.
    j->iSerie = num.serie.toInt();
    j->sCFOP = campoNFe("ID_CFOP").trimmed();
    j->Tipo_Geracao_NF = TfProgresso_NFe_NFCe::obNFe;
    const int fin = campoNFe("FINALIDADE").toInt();
    // The sale mode is tested first: outside it the note is a return whatever FINALIDADE holds, so
    // a 2 there does not make it complementary. In a sale, 4, 2 and 3 pick their types and any
    // other value, blank included, is normal.
    j->NFe_Finalidade = !ModoVenda() || fin == 4 ? TfProgresso_NFe_NFCe::obDevolucao
                        : fin == 2              ? TfProgresso_NFe_NFCe::obComplementar
                        : fin == 3              ? TfProgresso_NFe_NFCe::obAjuste
                                                : TfProgresso_NFe_NFCe::obNormal;
    j->Indicador_Pagamento = ModoVenda() ? TfProgresso_NFe_NFCe::obVista : TfProgresso_NFe_NFCe::obOutras;
    // Only the receipt's date is used, with the time fixed at midnight, and the same moment serves
    // as entry and exit.
    const QDateTime emissao(cupomNFe().FieldByName(QStringLiteral("DATA")).AsDate(), QTime(0, 0));
    j->dtDataEntrada = emissao;
    j->dtDataSaida = emissao;
    // The totals are passed as text straight from the receipt's fields and are not recalculated
    // here, so the receipt must hold its final totals before this point.
    j->Total_ICMSTot_vBC = valorNFe("BASE_CALC_ICMS");
    j->Total_ICMSTot_vICMS = valorNFe("TOTICMS");
    j->Total_ICMSTot_vBCST = valorNFe("BASE_CALC_ICMS_ST");
    j->Total_ICMSTot_vST = QStringLiteral("0");
    j->Total_ICMSTot_vII = QStringLiteral("0");
    // The products' total is the gross total on every route.
    j->Total_ICMSTot_vProd = valorNFe("TOTALBRUTO");
    j->Total_ICMSTot_vFrete = valorNFe("TOTAL_FRETE");
    j->Total_ICMSTot_vSeg = valorNFe("TOTAL_SEGURO");
    j->Total_ICMSTot_vOutro = valorNFe("OUTRAS_DESPESAS_ACESSORIAS");
    j->Total_ICMSTot_vDesc = valorNFe("DESCONTO");
    j->Total_ICMSTot_vIPI = valorNFe("TOTIPI");
    j->Total_ICMSTot_vPIS = valorNFe("TOTPIS");
    j->Total_ICMSTot_vCOFINS = valorNFe("TOTCOFINS");
    j->Total_ICMSTot_vNF = valorNFe("TOTALLIQUIDO");

    mostrarJanelaNFe(j.get(), fProgresso_NFe_NFCe);
    ResultadoNFe res;
    res.ok = j->bProcesso_Geracao_OK;
    res.chave = j->sChaveAcessoNFe;
    res.cStat = j->WS_cStat;
    res.resposta = j->sRespostaSEFAZ;
    res.protocolo = j->sWS_Protocolo;
    res.arquivoXML = j->sNomeCaminhoArquivoXML;
    j.reset();
    GravarResultadoNFe(res, false);
}

// Cancels the note and, on success, offers to reopen the sale. The new status and the XML are
// stored before the password is asked, so refusing the password leaves the note cancelled and
// merely skips DesvalidarCupom.
void TfNFCupom::CancelarNFe()
{
    TClientDataSet& ds = cupomNFe();
    if (!ds.Active() || ds.IsEmpty()) return;
    auto* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    if (cfg) cfg->FinalidadeEmissaoNFe(campoNFe("FINALIDADE").toInt());
    std::unique_ptr<TfProgresso_NFe_NFCe> j(JanelasFiscais::NovaProgressoNFe(this));
    PrepararJanelaNFe(*j);
    j->NFe_Executar = TfProgresso_NFe_NFCe::obCancelaNFe;
    j->sNumNF = campoNFe("NUMERO");
    j->iSerie = campoNFe("SERIE").trimmed().toInt();
    j->sChaveAcessoNFe = campoNFe("CHAVE_ACESSO") + campoNFe("DIGITO_CHAVE_ACESSO");
    // The CNPJ is passed only if the company's record could be loaded and has that column;
    // otherwise the window keeps the value it was created with.
    if (DMClient->SelecionaEmpresa_SDS(DMClient->idEmpresa_DM) && DMClient->sdsEmpresaCompleta->Active())
        if (TField* f = DMClient->sdsEmpresaCompleta->FindField(QStringLiteral("CNPJ"))) j->sCNPJ = f->AsString();
    mostrarJanelaNFe(j.get(), fProgresso_NFe_NFCe);
    const int cStat = j->WS_cStat;
    const QString resposta = j->sRespostaSEFAZ, protocolo = j->sWS_Protocolo, xml = j->sNomeCaminhoArquivoXML;
    j.reset();
    // Success is judged by these three codes alone, not by the window's `ok` flag. Any other
    // positive code shows the reply to the user, while zero or less ends without a message.
    const bool cancelada = cStat == 135 || cStat == 101 || cStat == 128;
    if (cancelada) {
        gravarCupomNFe([](TClientDataSet& c) { defineNFe(c, "NFE_SITUACAO", QStringLiteral("C")); });
        GuardarXMLNFe(QStringLiteral("C"), protocolo, cStat, xml);
    } else if (cStat > 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Aviso:\rNF-e não foi cancelada\rProtocolo:") + protocolo + QStringLiteral("\r") +
                    QStringLiteral("Código: ") + QString::number(cStat) + QStringLiteral("-") + resposta);
    }
    AtualizarBotoesCupom();
    // Only a cancelled note reopens the sale (behind the supervisor password).
    if (cancelada && SenhaMasterConfirmada(this)) DesvalidarCupom();
}

// Voids the receipt's number. It passes neither access key nor recipient, and on success stores
// just the status "N", with no XML.
void TfNFCupom::InutilizarNFe()
{
    TClientDataSet& ds = cupomNFe();
    if (!ds.Active() || ds.IsEmpty()) return;
    auto* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    if (cfg) cfg->FinalidadeEmissaoNFe(campoNFe("FINALIDADE").toInt());
    std::unique_ptr<TfProgresso_NFe_NFCe> j(JanelasFiscais::NovaProgressoNFe(this));
    j->sCaminho_integracao_nfe = diretorioNFe();
    j->NFe_Executar = TfProgresso_NFe_NFCe::obInutilizarNFe;
    j->Tipo_Operacao_NF = ModoVenda() ? TfProgresso_NFe_NFCe::obSaida : TfProgresso_NFe_NFCe::obEntrada;
    j->sID_NumeroNF_Vinco = campoNFe("IDCUPOM");
    j->sNumNF = campoNFe("NUMERO");
    j->iSerie = campoNFe("SERIE").trimmed().toInt();
    j->dtDataEntrada = QDateTime(cupomNFe().FieldByName(QStringLiteral("DATA")).AsDate(), QTime(0, 0));
    j->Modulo_Emissao_Sistema = TfProgresso_NFe_NFCe::mVendaCupom;
    mostrarJanelaNFe(j.get(), fProgresso_NFe_NFCe);
    const int cStat = j->WS_cStat;
    const QString resposta = j->sRespostaSEFAZ, protocolo = j->sWS_Protocolo;
    j.reset();
    // 102 is the one code accepted as success. Other positive codes are shown with their reply and
    // leave the status as it was; zero or less passes silently.
    if (cStat == 102) {
        gravarCupomNFe([](TClientDataSet& c) { defineNFe(c, "NFE_SITUACAO", QStringLiteral("N")); });
    } else if (cStat > 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Aviso:\rNF-e não foi inutilizada\rProtocolo:") + protocolo + QStringLiteral("\r") +
                    QStringLiteral("Código: ") + QString::number(cStat) + QStringLiteral("-") + resposta);
    }
    AtualizarBotoesCupom();
}

// Replaces the number but keeps the series, drawing from the receipt's own SERIE, whereas
// DefinirNumeroNota uses the series from the settings. Only status "E" is let through, so a blank
// status is refused as well.
void TfNFCupom::AjustarnmerodessaNFeSeroprximovalordasequencia1Click()
{
    TClientDataSet& ds = cupomNFe();
    if (!ds.Active() || ds.IsEmpty()) return;
    if (MessageDlg(QStringLiteral("Deseja realmente alterar o número desse cupom fiscal, esse processo é irreversivel!"),
                   MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    // The loaded receipt decides, not the search row, which may be stale.
    if (campoNFe("NFE_SITUACAO").trimmed() != QLatin1String("E")) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\r Cupom ja foi enviado a Sefaz, não pode ser alterado!"));
        return;
    }
    // Taken and recorded at once under the series' lock.
    const int n = DMClient2->NFe_Proximo_Numero_Sequencia(campoNFe("SERIE").trimmed());
    // Without a valid number the receipt keeps the old one, and no message is shown.
    if (n <= 0) return;
    gravarCupomNFe([&](TClientDataSet& c) { defineNFe(c, "NUMERO", QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'))); });
}

// Copies the explanation of the receipt's CFOP into its additional information, for receipts not
// yet validated. The lookup must come first, because it is what loads the record read from
// cdsCFOP.
void TfNFCupom::ImportarExplicaodaCFOP1Click()
{
    TClientDataSet& ds = cupomNFe();
    if (!ds.Active() || ds.IsEmpty()) return;
    if (campoNFe("VALIDADO").trimmed() == QLatin1String("S")) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
        return;
    }
    if (!DMClient->SelecionaCFOP(campoNFe("ID_CFOP").trimmed())) return;
    TClientDataSet& cfop = *DMClient->cdsCFOP;
    if (!cfop.Active() || cfop.IsEmpty()) return;
    TField* f = cfop.FindField(QStringLiteral("EXPLICACAO"));
    const QString explicacao = f ? f->AsString() : QString();
    // The text replaces what the field held instead of being appended, so an empty explanation
    // blanks it.
    gravarCupomNFe([&](TClientDataSet& c) { defineNFe(c, "INFORMACOES_ADD_COMPLEMENTARES", explicacao); });
}
