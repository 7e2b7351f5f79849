// The receipt's fiscal documents: emission, preview, query, DANFE and TXT through the NF-e
// processing window or the integrator window, cancellation, voiding, correction letters, the
// number adjustment and the fiscal side actions. The form never speaks to the tax authority:
// it fills a window, shows it, reads its results and records them.
#include <QAbstractItemView>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "fiscal/StatusNFe.h"
#include "data/TomaRegistro.h"
#include "data/NumeracaoSobTrava.h"
#include "data/ConfiguracoesGerais.h"
#include "data/fiscal/SequenciaNFe.h"
#include "data/uDMClient.h"
#include "data/Transacao.h"
#include "data/uDMServer.h"
#include "fiscal/EmissaoNFe.h"
#include "fiscal/RegistroAcoesFiscaisCupom.h"
#include "fiscal/IntegradorFiscalProprio.h"
#include "fiscal/PainelCartaCorrecao.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"
#include "platform/ClientDataSet.h"
#include "formparts/AcoesFiscaisCupom.h"
#include "formparts/AuxiliaresPainel.h"
#include "formparts/PesquisaVendas.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/Money.h"
#include "sales/rules/NFCupomFiscal.h"
#include "sales/rules/NFCupomRotinas.h"
#include "sales/uNFCupom.h"
#include "shell/FormFactory.h"
#include "shell/uSenhaMaster.h"

namespace {

namespace nf = NFCupomFiscal;
using namespace EmissaoNFe;

TClientDataSet& cupomNFe() { return *DMClient->cdsCupomFiscal; }
TClientDataSet& cartas() { return *DMClient->cdsCupomFiscalCCE; }

bool temCupom()
{
    TClientDataSet& ds = cupomNFe();
    return ds.Active() && !ds.IsEmpty();
}

QString campoNFe(const char* nome) { return CampoDe(cupomNFe(), nome); }
int inteiroNFe(const char* nome) { return campoNFe(nome).trimmed().toInt(); }

Money dinheiroNFe(const char* nome)
{
    TField* f = temCupom() ? cupomNFe().FindField(QString::fromLatin1(nome)) : nullptr;
    return f ? f->AsMoney() : Money();
}

QString valorNFe(const char* nome) { return dinheiroNFe(nome).toSqlText(2); }

QDate dataNFe()
{
    TField* f = temCupom() ? cupomNFe().FindField(QStringLiteral("DATA")) : nullptr;
    return f ? f->AsDate() : QDate();
}

// The access key as the windows take it: the key and its check digit.
QString chaveCompleta() { return campoNFe("CHAVE_ACESSO").trimmed() + campoNFe("DIGITO_CHAVE_ACESSO").trimmed(); }

// Puts the receipt in edit state, lets `alterar` set its fields, posts and applies; false when
// the database refused it (the reconcile handler said why).
template <typename F>
bool gravarCupomNFe(F alterar)
{
    TClientDataSet& ds = cupomNFe();
    if (ds.State() != TDataSetState::dsEdit && ds.State() != TDataSetState::dsInsert) ds.Edit();
    alterar(ds);
    ds.Post();
    return ds.ApplyUpdates(0) == 0;
}

// The key of the note this run handed to the authority (recorded on the receipt before it was
// sent); empty while nothing was sent.
QString chaveEnviadaNaRodada;

// The signed note's key goes onto the receipt before the note is sent, so that whatever becomes
// of the answer "Verificar NF-e" asks the authority for this very note.
// The receipt as the shared emission records it; `f` brings the form's buttons up to date.
EmissaoNFe::Documento documentoCupom(TfNFCupom* f = nullptr)
{
    EmissaoNFe::Documento d;
    d.ds = &cupomNFe();
    d.gravar = [](const std::function<void(TClientDataSet&)>& alterar) { return gravarCupomNFe(alterar); };
    d.recusado = [] {
        const int id = inteiroNFe("IDCUPOM");
        cupomNFe().CancelUpdates();
        DMClient->SelecionaCupomID(id);
    };
    if (f) d.atualizaTela = [f] { f->AtualizarBotoesCupom(); };
    d.onde = QStringLiteral("no cupom");
    return d;
}

bool gravarChaveAntesDoEnvio(const QString& chave)
{
    const QString k = chave.trimmed();
    // The web server refused the request: nothing reached the authority.
    chaveEnviadaNaRodada.clear();
    if (!EmissaoNFe::GravaChave(documentoCupom(), k, k.left(k.size() - 1), k.right(1))) return false;
    chaveEnviadaNaRodada = k;
    return true;
}

}  // namespace

namespace uNFCupom_NFe {

// Runs a processing window of the receipt and hands back what it reported, the window already
// freed. When the window fails, the receipt's buttons are brought up to date before the failure
// goes on.
template <typename J>
TfNFCupom::ResultadoNFe rodaJanela(TfNFCupom& f, std::unique_ptr<J>& j, J*& global)
{
    try {
        return EmissaoNFe::Mostrar(j, global);
    } catch (...) {
        f.AtualizarBotoesCupom();
        throw;
    }
}

}  // namespace uNFCupom_NFe

namespace {

// The routines of the NF-e processing window that hand it the note's data.
enum class RotinaNFe { Emissao, Contingencia, Previa, Consulta, Txt };

// The receipt's instalments in the window's cdsCobranca, by due date; none but those with a value.
void preencheCobranca(P& j, RotinaNFe rotina, const QString& numero)
{
    const int idCupom = inteiroNFe("IDCUPOM");
    if (idCupom <= 0) return;
    const nf::DadosFormaPagamento forma =
        nf::LeFormaPagamento(DMServer->Conexao(), inteiroNFe("ID_FORMAPAGAMENTO"), inteiroNFe("ID_EMPRESA"));
    if (!Sim(forma.geraCrediario)) return;
    Esvazia(j.cdsCobranca);
    if (!DMClient2->SelecionarLancamento_Receber_CupomOrderVencto_SDS(idCupom, inteiroNFe("ID_CLIENTE"), inteiroNFe("ID_EMPRESA"))) return;
    TClientDataSet& r = *DMClient2->sdsLancamentos_A_Receber;
    QString prefixo;
    if (rotina == RotinaNFe::Contingencia || rotina == RotinaNFe::Previa)
        prefixo = QStringLiteral("%1").arg(numero.trimmed().toLongLong(), 8, 10, QLatin1Char('0'));
    else if (rotina == RotinaNFe::Consulta || rotina == RotinaNFe::Txt)
        prefixo = QStringLiteral("%1").arg(idCupom, 8, 10, QLatin1Char('0'));
    for (r.First(); !r.Eof(); r.Next()) {
        const Money valor = r.FieldByName(QStringLiteral("VALOR")).AsMoney();
        if (!(valor > Money())) continue;
        const int parcela = r.FieldByName(QStringLiteral("PARCELA")).AsInteger();
        const QString nParcela = QStringLiteral("%1").arg(parcela, 3, 10, QLatin1Char('0'));
        EmissaoNFe::AcrescentaParcela(j, parcela, r.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate(), valor,
                                      prefixo.isEmpty() ? nParcela : prefixo + QStringLiteral("-") + nParcela);
    }
}

// The receipt's payment lines with their NFC-e payment codes, in their order.
void preenchePagamentos(P& j)
{
    Esvazia(j.cdsPagamentos);
    if (!DMClient->SelecionaCupomPagamentosNFCe(inteiroNFe("IDCUPOM"))) return;
    TClientDataSet& p = *DMClient->cdsAuxiliar__;
    for (p.First(); !p.Eof(); p.Next())
        EmissaoNFe::AcrescentaPagamento(j, p.FieldByName(QStringLiteral("tPag")).AsInteger(),
                                        p.FieldByName(QStringLiteral("valor")).AsMoney());
}

}  // namespace

// ====================================================================== routing

void TfNFCupom::sbEmitirNFCeClick() { EmitirNFCeIntegrador(); }

void TfNFCupom::sbEmitirNFeClick()
{
    if (FormaEmitir() != 0) EmitirNFe();
    else EmitirNFeIntegrador();
}

void TfNFCupom::btnEmitirNFeContigenciaClick()
{
    if (FormaPreDanfe() != 0) EmitirNFeContingencia();
    else EmitirNFeContingenciaIntegrador();
}

void TfNFCupom::btnPreVisualizarClick()
{
    if (FormaPreDanfe() != 0) PreVisualizarNFe();
    else PreVisualizarNFeIntegrador();
}

void TfNFCupom::btnLoteProcClick()
{
    if (FormaEmitir() != 0) VerificarNFe();
    else VerificarNFeIntegrador();
}

void TfNFCupom::bbReimprimirDANFEClick() { VisualizarDANFE(); }

void TfNFCupom::ac_GerarNFeExecute()
{
    const bool venda = ModoVenda();
    if (!NaPaginaCadastro()) {
        BringApplicationToFront();
        ShowMessage(venda ? QStringLiteral("Atenção...\rÉ necessário ir para aba de Cadastro de Venda de Cliente.")
                          : QStringLiteral("Atenção...\rÉ necessário ir para aba de Cadastro de Trocas/Devoluções de Cliente."));
        return;
    }
    if (!temCupom()) {
        ShowMessage(venda ? QStringLiteral("Atenção...\rNão existe nenhum cupom fiscal para gerar o arquivo da NF-e")
                          : QStringLiteral("Atenção...\rNão existe nenhuma Troca/Devolução para gerar o arquivo da NF-e"));
        return;
    }
    if (campoNFe("VALIDADO").trimmed() == QLatin1String("N")) {
        BringApplicationToFront();
        ShowMessage(venda ? QStringLiteral("Atenção...\rVenda deve ser validada para Gerar a NF-e.")
                          : QStringLiteral("Atenção...\rTroca/Devolução deve ser validada para Gerar a NF-e."));
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja realmente gerar o arquivo de Texto(.txt) da NF-e ?"), MsgType::Confirmation, mbYesNo,
                   mbNo) != ModalResult::Yes)
        return;
    GerarArquivoTXTNFe();
}

// ====================================================================== number and result

QString TfNFCupom::SituacaoPorCStat(int cStat) { return NFCupomRotinas::SituacaoPorCStat(cStat); }

TfNFCupom::NumeroNota TfNFCupom::DefinirNumeroNota(PassoNumero passo, bool envia)
{
    NumeroNota r;
    const QString numero = campoNFe("NUMERO").trimmed();
    const QString serie = campoNFe("SERIE").trimmed();
    const auto serieInvalida = [] {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rNúmero de série inválido ou inexistente."));
    };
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
        if (passo == PassoNumero::Previa || passo == PassoNumero::Integrador) {
            if (serie.isEmpty()) serieInvalida();
            return r;
        }
    } else if (passo == PassoNumero::Envio && serie.isEmpty()) {
        serieInvalida();
        return r;
    }
    // A new number is taken and recorded at once under the series' lock and, but for the TXT,
    // written into the receipt in the same transaction, so no two receipts take one number.
    const QString serieSeq = ConfigGerais::Texto(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA")).trimmed();
    try {
        NFCupomRotinas::NumeroReservado n;
        if (passo == PassoNumero::Txt) {
            n = NFCupomRotinas::ReservaNumero(DMServer->Conexao(), DMClient->idEmpresa_DM, serieSeq);
        } else {
            TClientDataSet& ds = cupomNFe();
            // Pending changes go first, so that the receipt is in the database as shown.
            if (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert) ds.Post();
            // Written only over the receipt as this station read it; refused (the reconcile handler
            // said why, the receipt shown as stored): no number is taken.
            if (ds.HasChanges() && ds.ApplyUpdatesComoLido(0) > 0) return r;
            // Taken only while the receipt is still as this station read it (another station may
            // have sent or numbered it meanwhile): else no number is spent and nothing is sent.
            const int id = inteiroNFe("IDCUPOM");
            TTransacao t(DMServer);
            if (!NFCupomRotinas::TomaCupomParaNumerar(DMServer->Conexao(), id, campoNFe("NFE_SITUACAO"), numero)) {
                t.Rollback();
                BringApplicationToFront();
                ShowMessage(NFCupomRotinas::TextoCupomAlterado());
                DMClient->SelecionaCupomID(id);
                return r;
            }
            n = nf::NumeraCupom(DMServer->Conexao(), inteiroNFe("ID_EMPRESA"), id, serieSeq);
            // The receipt's dataset shows what the database now holds.
            if (!gravarCupomNFe([&](TClientDataSet& c) {
                    DefineCampo(c, "NUMERO", n.numero);
                    DefineCampo(c, "SERIE", n.serie);
                })) {
                cupomNFe().CancelUpdates();
                DMClient->SelecionaCupomID(id);
                return r;
            }
            t.Commit();
        }
        r.numero = n.numero;
        r.serie = n.serie;
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Sequencial NFe"), e.message());
        return r;
    }
    r.novo = true;
    r.ok = true;
    return r;
}

namespace {

// The key as the receipt keeps it, without its check digit (for a CF-e SAT through the
// integrator the digit stays on), and the digit.
QPair<QString, QString> divideChave(const QString& chave, bool integrador, bool sat)
{
    QString chaveAcesso;
    if (integrador && sat) {
        chaveAcesso = chave.mid(3);
    } else {
        // The key's prefix ("NFe") is not part of it.
        QString k = chave.trimmed();
        while (!k.isEmpty() && !k.at(0).isDigit()) k.remove(0, 1);
        chaveAcesso = k.left(k.size() - 1);
    }
    return {chaveAcesso, chave.trimmed().right(1)};
}

}  // namespace

void TfNFCupom::GravarResultadoNFe(const ResultadoNFe& res, bool integrador, bool consultaIntegrador)
{
    if (!res.ok) return;
    const auto [chaveAcesso, digito] = divideChave(res.chave, integrador, bSAT);
    const QString situacao = EmissaoNFe::Situacao(res, SituacaoPorCStat(res.cStat));
    if (!EmissaoNFe::GravaResultado(documentoCupom(this), res, chaveAcesso, digito, situacao, integrador)) return;
    if (consultaIntegrador) {
        // The receipt's receivables carry the note's number.
        if (DMClient2->SelecionarLancamento_Receber_Cupom(inteiroNFe("IDCUPOM"), inteiroNFe("ID_CLIENTE"))) {
            TClientDataSet& r = *DMClient2->cdsLancamento_A_Receber;
            const QString numero = campoNFe("NUMERO");
            for (r.First(); !r.Eof(); r.Next()) {
                r.Edit();
                DefineCampo(r, "NUM_DOCUMENTO", numero);
                DefineCampo(r, "DATA_ALT", Clock::Now());
                r.Post();
            }
            r.ApplyUpdates(0);
        }
    }
    GuardarXMLNFe(situacao, res.protocolo, res.cStat, res.arquivoXML);
}

bool TfNFCupom::GuardarXMLNFe(const QString& situacao, const QString& protocolo, int cStat, const QString& arquivo)
{
    const int empresa = inteiroNFe("ID_EMPRESA");
    EmissaoNFe::Resultado r;
    r.protocolo = protocolo;
    r.cStat = cStat;
    r.arquivoXML = arquivo;
    return EmissaoNFe::GuardaXML(empresa, empresa, campoNFe("NUMERO"), campoNFe("SERIE"), situacao,
                                 ModoVenda() ? QStringLiteral("NFS") : QStringLiteral("NFE"), r, inteiroNFe("IDCUPOM"), dataNFe());
}

// ====================================================================== the integrator window

namespace {

enum class RotinaVinco { EmissaoNFCe, EmissaoNFe, Contingencia, Previa, Consulta };

}  // namespace

static void rodaIntegrador(TfNFCupom& f, RotinaVinco rotina);

void TfNFCupom::EmitirNFCeIntegrador() { rodaIntegrador(*this, RotinaVinco::EmissaoNFCe); }
void TfNFCupom::EmitirNFeIntegrador() { rodaIntegrador(*this, RotinaVinco::EmissaoNFe); }
void TfNFCupom::EmitirNFeContingenciaIntegrador() { rodaIntegrador(*this, RotinaVinco::Contingencia); }
void TfNFCupom::PreVisualizarNFeIntegrador() { rodaIntegrador(*this, RotinaVinco::Previa); }
void TfNFCupom::VerificarNFeIntegrador() { rodaIntegrador(*this, RotinaVinco::Consulta); }

namespace {

// A number this emission took and did not use goes back: the receipt keeps no number of a
// note that was not issued (a refused or unsent note leaves its number free; one the
// authority took, denied or still processes, stays).
// A note sent without an answer (no code) may be authorised: its number and key stay for the
// verification.
void devolveNumeroNaoUsado(const TfNFCupom::NumeroNota& num, int cStat = 0)
{
    if (!num.novo || num.numero.isEmpty() || !temCupom() || NFCupomRotinas::NumeroTomadoPelaSefaz(cStat)) return;
    if (cStat == 0 && !chaveEnviadaNaRodada.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rA NF-e nº ") + num.numero.trimmed() +
                    QStringLiteral(" foi enviada à SEFAZ e a resposta não chegou: o número e a chave de acesso ficam no cupom.\r"
                                   "Use \"Verificar NF-e\" antes de emitir de novo."));
        return;
    }
    try {
        // 539: another note holds the number at the authority; the sequence does not offer it again.
        nf::DevolveNumeroDoCupom(DMServer->Conexao(), inteiroNFe("ID_EMPRESA"), inteiroNFe("IDCUPOM"), num.serie, num.numero,
                                 cStat == 539);
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Sequencial NFe"), e.message());
        return;
    }
    // The receipt's dataset shows what the database now holds.
    TClientDataSet& ds = cupomNFe();
    if (campoNFe("NUMERO").trimmed() != num.numero.trimmed()) return;
    const bool semMudancas = !ds.HasChanges() && ds.State() == TDataSetState::dsBrowse;
    ds.Edit();
    // The key made with the number goes with it.
    for (const char* c : {"NUMERO", "CHAVE_ACESSO", "DIGITO_CHAVE_ACESSO"}) DefineCampo(ds, c, QVariant());
    ds.Post();
    if (semMudancas) ds.MergeChangeLog();
}

}  // namespace

static void rodaIntegrador(TfNFCupom& f, RotinaVinco rotina)
{
    if (!temCupom()) return;
    chaveEnviadaNaRodada.clear();
    const bool emissao = rotina == RotinaVinco::EmissaoNFCe || rotina == RotinaVinco::EmissaoNFe ||
                         rotina == RotinaVinco::Contingencia;
    auto* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    if (emissao) {
        // The receipt is saved with its pending changes first, before any question.
        gravarCupomNFe([](TClientDataSet&) {});
    }
    TfNFCupom::NumeroNota num;
    if (rotina != RotinaVinco::Consulta) {
        num = f.DefinirNumeroNota(TfNFCupom::PassoNumero::Integrador, emissao);
        if (!num.ok) return;
    }
    // Every route tells the window the note's purpose (the preview too: the window refuses to run
    // without one).
    EmissaoNFe::FinalidadeEmissao(inteiroNFe("FINALIDADE"), campoNFe("ID_CFOP"), emissao);

    EmissaoNFe::PedidoIntegrador pedido;
    pedido.modulo = V::mVendaCupom_v;
    pedido.id = campoNFe("IDCUPOM");
    pedido.tipoOperacao = f.ModoVenda() ? V::obSaida_v : V::obEntrada_v;
    pedido.sat = f.bSAT;
    if (rotina == RotinaVinco::EmissaoNFCe) {
        if (cfg && Sim(cfg->Emit_Usar_NFCe)) pedido.tipoGeracao = V::obNFCe_v;
    } else if (rotina == RotinaVinco::Contingencia) {
        // The receipt's consumer note is an NFC-e: where the state takes it, its contingency is the
        // off-line one, issued without the network and sent later.
        pedido.tipoEmissao = EmissaoNFe::TipoContingencia(cfg && Sim(cfg->Emit_Usar_NFCe) && !Sim(cfg->Emit_Usar_NFe_Direto));
        if (pedido.tipoEmissao == 9) pedido.tipoGeracao = V::obNFCe_v;
    } else if (rotina == RotinaVinco::Previa || rotina == RotinaVinco::Consulta) {
        if (cfg && Sim(cfg->Emit_Usar_NFe_Direto)) pedido.tipoGeracao = V::obNFe_v;
        if (cfg && Sim(cfg->Emit_Usar_NFCe)) pedido.tipoGeracao = V::obNFCe_v;
    }
    std::unique_ptr<V> j = EmissaoNFe::JanelaEmissaoIntegrador(&f, pedido);
    if (rotina == RotinaVinco::Previa) j->NFe_Executar = V::obPreVisualizar_v;
    else if (rotina == RotinaVinco::Consulta) j->NFe_Executar = V::obVerificarNFe;
    // A preview uses no number; an emission uses one only when it was issued.
    const bool usaNumero = emissao || rotina == RotinaVinco::Previa;
    TfNFCupom::ResultadoNFe res;
    try {
        res = uNFCupom_NFe::rodaJanela(f, j, fProgresso_NFe_NFCe_Vinco);
    } catch (...) {
        if (usaNumero) devolveNumeroNaoUsado(num);
        throw;
    }
    if (rotina == RotinaVinco::Previa || (emissao && !res.ok)) {
        // The preview records nothing (and sent nothing).
        devolveNumeroNaoUsado(num, rotina == RotinaVinco::Previa ? 0 : res.cStat);
        f.AtualizarBotoesCupom();
        return;
    }
    f.GravarResultadoNFe(res, true, rotina == RotinaVinco::Consulta);
}

// ====================================================================== the NF-e processing window

namespace {

// Step 3 of every routine of the NF-e window that names the receipt.
void preparaJanelaNFe(bool venda, P& j)
{
    j.sCaminho_integracao_nfe = DiretorioNFe();
    j.sID_NumeroNF_Vinco = campoNFe("IDCUPOM").trimmed();
    j.Modulo_Emissao_Sistema = P::mVendaCupom;
    j.NFe_Referencia = P::obSemReferencia;
    j.iID_Destinatario = inteiroNFe("ID_CLIENTE");
    j.iID_Nota_ou_Cupom = inteiroNFe("IDCUPOM");
    j.Tipo_Operacao_NF = venda ? P::obSaida : P::obEntrada;
}

// The note's data the NF-e window is given by each routine.
void preencheDadosNFe(bool venda, P& j, RotinaNFe rotina, const QString& numero)
{
    const bool emissao = rotina == RotinaNFe::Emissao;
    const QString idCfop = campoNFe("ID_CFOP").trimmed();
    const nf::DadosCFOP cfop = nf::LeCFOP(DMServer->Conexao(), idCfop);
    j.sCFOP = idCfop;
    j.sCFOPCompleta = rotina == RotinaNFe::Txt ? idCfop + QStringLiteral(" - ") + cfop.descricao
                                               : idCfop + QStringLiteral("-") + cfop.descricao.left(45);
    if (emissao || rotina == RotinaNFe::Previa || rotina == RotinaNFe::Consulta) j.sIncide_PIS_Confins = cfop.incidePisCofins;
    if (rotina == RotinaNFe::Previa) j.bCreditoICMS = cfop.creditoAtivoImob == QLatin1String("S");
    j.Tipo_Geracao_NF = P::obNFe;
    const int fin = inteiroNFe("FINALIDADE");
    j.NFe_Finalidade = !venda || fin == 4 ? P::obDevolucao
                       : fin == 2        ? P::obComplementar
                       : fin == 3        ? P::obAjuste
                                         : P::obNormal;
    const nf::DadosFormaPagamento forma =
        nf::LeFormaPagamento(DMServer->Conexao(), inteiroNFe("ID_FORMAPAGAMENTO"), inteiroNFe("ID_EMPRESA"));
    j.Indicador_Pagamento = !venda                                   ? P::obOutras
                            : forma.tipoAVista == QLatin1String("N") ? P::obPrazo
                                                                     : P::obVista;
    const QDateTime emissaoData(dataNFe(), QTime(0, 0));
    j.dtDataEntrada = emissaoData;
    j.dtDataSaida = emissaoData;
    j.Total_ICMSTot_vBC = valorNFe("BASE_CALC_ICMS");
    j.Total_ICMSTot_vICMS = valorNFe("TOTICMS");
    j.Total_ICMSTot_vBCST = valorNFe("BASE_CALC_ICMS_ST");
    j.Total_ICMSTot_vST = valorNFe("VALOR_ICMS_ST");
    j.Total_ICMSTot_vII = QStringLiteral("0");
    // The products' total is the gross total on every route.
    j.Total_ICMSTot_vProd = valorNFe("TOTALBRUTO");
    j.Total_ICMSTot_vFrete = valorNFe("TOTAL_FRETE");
    j.Total_ICMSTot_vSeg = valorNFe("TOTAL_SEGURO");
    j.Total_ICMSTot_vOutro = valorNFe("OUTRAS_DESPESAS_ACESSORIAS");
    j.Total_ICMSTot_vDesc = valorNFe("DESCONTO");
    j.Total_ICMSTot_vIPI = valorNFe("TOTIPI");
    j.Total_ICMSTot_vPIS = valorNFe("TOTPIS");
    j.Total_ICMSTot_vCOFINS = valorNFe("TOTCOFINS");
    j.Total_ICMSTot_vNF = valorNFe("TOTALLIQUIDO");
    // The window takes these as floating point; they are summed exactly first.
    j.Total_Desc_Geral = (dinheiroNFe("DESCONTO") + dinheiroNFe("DESCONTO_NO_ITEM")).toSqlText(2).toDouble();
    j.Total_Acresc_Geral = (dinheiroNFe("ACRESCIMO") + dinheiroNFe("ACRESCIMO_NO_ITEM")).toSqlText(2).toDouble();
    if (rotina != RotinaNFe::Txt) {
        j.Total_Desc_Global = dinheiroNFe("DESCONTO").toSqlText(2).toDouble();
        j.Total_Acresc_Global = dinheiroNFe("ACRESCIMO").toSqlText(2).toDouble();
    }
    if (emissao || rotina == RotinaNFe::Contingencia || rotina == RotinaNFe::Previa) {
        const int frete = inteiroNFe("TIPO_FRETE");
        j.Modalidade_Frete = frete >= 0 && frete <= 2 ? frete : 9;
    }
    // The receipt's own carrier.
    const nf::DadosTransportadora t = nf::LeTransportadora(DMServer->Conexao(), inteiroNFe("ID_TRANSPORTADORA"));
    EmissaoNFe::Transportadora(j, t);
    j.Transp_veicTransp_placa = campoNFe("PLACAVEICULO").trimmed();
    j.Transp_veicTransp_UF = campoNFe("UFVEICULO").trimmed();
    j.Transp_veicTransp_RNTC = campoNFe("TRANSP_RNTC").trimmed();
    if (emissao || rotina == RotinaNFe::Previa)
        EmissaoNFe::Volumes(j, inteiroNFe("QTDEVOLUME"), campoNFe("ESPECIEVOLUME"), campoNFe("MARCAVOLUME"), campoNFe("NUMERACAOVOLUME"),
                            dinheiroNFe("PESOLIQUIDO"), dinheiroNFe("PESOBRUTO"));
    j.InfAdic_infCpl = campoNFe("INFORMACOES_ADD_COMPLEMENTARES");
    j.InfAdic_infAdFisco.clear();
    j.exporta_UFembarq = campoNFe("UF_EMBARQUE").trimmed();
    j.exporta_xLocEmbarq = campoNFe("LOCAL_EMBARQUE").trimmed();
    if (emissao || rotina == RotinaNFe::Contingencia) {
        if (DMClient2->SelecionaCupomFiscaisRefPorID(inteiroNFe("IDCUPOM"), DMClient->idEmpresa_DM)) {
            TClientDataSet& ref = *DMClient2->cdsConsCupomFiscal_Ref;
            if (ref.Active() && !ref.IsEmpty()) {
                ref.First();
                j.NFe_Referencia = P::obOutraNFe;
                j.RefnNFe = ref.FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString();
            }
        }
    }
    preencheCobranca(j, rotina, numero);
    if (emissao) preenchePagamentos(j);
}

}  // namespace

// ====================================================================== the program's integrator

namespace {

// The receipt of that identifier in the receipt dataset: the one shown when it is that one
// with nothing pending, else read again from the database.
void cupomDoIntegrador(const QString& id)
{
    const int idCupom = id.trimmed().toInt();
    TClientDataSet& ds = cupomNFe();
    const bool pendente = ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert || ds.HasChanges();
    if (!(temCupom() && inteiroNFe("IDCUPOM") == idCupom && !pendente)) DMClient->SelecionaCupomID(idCupom);
    if (!temCupom() || inteiroNFe("IDCUPOM") != idCupom)
        throw EKorva(QStringLiteral("Cupom ") + id.trimmed() + QStringLiteral(" não encontrado."));
}

void preencheDoIntegrador(P& j, const QString& id, bool nfce)
{
    cupomDoIntegrador(id);
    const QString numero = campoNFe("NUMERO").trimmed();
    if (numero.isEmpty()) throw EKorva(QStringLiteral("O cupom ") + id.trimmed() + QStringLiteral(" não tem número de nota."));
    const bool venda = campoNFe("TIPO_OPERACAO").trimmed() != QLatin1String("T");
    preparaJanelaNFe(venda, j);
    j.sNumNF = numero;
    j.iSerie = inteiroNFe("SERIE");
    // A receipt that has its key keeps the numeric code the key was made with.
    const QString chave = chaveCompleta();
    if (chave.size() == 44) j.sChaveAcessoNFe = chave;
    preencheDadosNFe(venda, j, RotinaNFe::Emissao, numero);
    if (nfce) Esvazia(j.cdsCobranca);
    j.GravarChaveAntesDoEnvio = gravarChaveAntesDoEnvio;
}

}  // namespace

void TfNFCupom::RegistrarNoIntegradorFiscal()
{
    IntegradorFiscalProprio::TDocumento& d = IntegradorFiscalProprio::DocumentoCupom();
    d.Preencher = preencheDoIntegrador;
    d.Chave = [](const QString& id) {
        cupomDoIntegrador(id);
        return chaveCompleta();
    };
    d.TextoCarta = [](const QString& id, int numero) {
        cupomDoIntegrador(id);
        TClientDataSet& c = cartas();
        if (!c.Active() || c.IsEmpty() || CampoDe(c, "IDCUPOM").toInt() != inteiroNFe("IDCUPOM"))
            DMClient->SelecionaCartaCorrecaoNFe(inteiroNFe("IDCUPOM"), inteiroNFe("ID_EMPRESA"));
        if (CampoDe(c, "NUMERO").toInt() != numero && !c.Locate(QStringLiteral("NUMERO"), numero)) return QString();
        return CampoDe(c, "CARTA_CORRECAO");
    };
}

static void rodaJanelaNFe(TfNFCupom& f, RotinaNFe rotina);

void TfNFCupom::EmitirNFe() { rodaJanelaNFe(*this, RotinaNFe::Emissao); }
void TfNFCupom::EmitirNFeContingencia() { rodaJanelaNFe(*this, RotinaNFe::Contingencia); }
void TfNFCupom::PreVisualizarNFe() { rodaJanelaNFe(*this, RotinaNFe::Previa); }
void TfNFCupom::VerificarNFe() { rodaJanelaNFe(*this, RotinaNFe::Consulta); }
void TfNFCupom::GerarArquivoTXTNFe() { rodaJanelaNFe(*this, RotinaNFe::Txt); }

static void rodaJanelaNFe(TfNFCupom& f, RotinaNFe rotina)
{
    if (!temCupom()) return;
    chaveEnviadaNaRodada.clear();
    const bool envia = rotina == RotinaNFe::Emissao || rotina == RotinaNFe::Contingencia;
    const TfNFCupom::PassoNumero passo = rotina == RotinaNFe::Txt     ? TfNFCupom::PassoNumero::Txt
                                         : rotina == RotinaNFe::Previa ? TfNFCupom::PassoNumero::Previa
                                                                       : TfNFCupom::PassoNumero::Envio;
    const TfNFCupom::NumeroNota num = f.DefinirNumeroNota(passo, envia);
    if (!num.ok) return;
    // A number the TXT took goes back to the sequence when its window fails (if still the last).
    const auto devolve = [&] {
        if (rotina != RotinaNFe::Txt || !num.novo) return;
        try {
            nf::DevolveNumeroSeUltimo(DMServer->Conexao(), DMClient->idEmpresa_DM, num.serie, num.numero);
        } catch (const EKorva& e) {
            TDMClientBase::MostraErroSQL(QStringLiteral("Sequencial NFe"), e.message());
        }
    };

    std::unique_ptr<P> j;
    TfNFCupom::ResultadoNFe res;
    try {
        j.reset(JanelasFiscais::NovaProgressoNFe(&f));
        preparaJanelaNFe(f.ModoVenda(), *j);
        switch (rotina) {
        case RotinaNFe::Emissao:
        case RotinaNFe::Contingencia:
            j->NFe_Executar = P::obTransmitir;
            j->NFe_TipoEmissao = rotina == RotinaNFe::Contingencia ? P::obteContingencia : P::obteNormal;
            j->bUsarVinco_DLL = FormaEmitir() == 0;
            j->GravarChaveAntesDoEnvio = gravarChaveAntesDoEnvio;
            // A number sent before goes again with its key (the same numeric code): a note the
            // authority already holds is then told as such, not as another note of that number.
            if (!num.novo && chaveCompleta().size() == 44) j->sChaveAcessoNFe = chaveCompleta();
            break;
        case RotinaNFe::Previa:
            j->NFe_Executar = P::obPreVisualizarDANFE;
            j->bUsarVinco_DLL = false;
            if (j->btnAbortar) j->btnAbortar->setEnabled(false);
            break;
        case RotinaNFe::Consulta:
            j->NFe_Executar = P::obVerificarNFe_a;
            j->bUsarVinco_DLL = FormaEmitir() == 0;
            j->sChaveAcessoNFe = chaveCompleta();
            break;
        case RotinaNFe::Txt:
            j->NFe_Executar = P::obArquivoTxt;
            if (j->btnAbortar) j->btnAbortar->setEnabled(false);
            break;
        }
        j->sNumNF = num.numero;
        j->iSerie = num.serie.toInt();
        preencheDadosNFe(f.ModoVenda(), *j, rotina, num.numero);
        res = EmissaoNFe::Mostrar(j, fProgresso_NFe_NFCe);
        if (rotina == RotinaNFe::Txt && res.ok) res.arquivoTxt = QDir(res.pasta).filePath(res.arquivoTxt);
    } catch (...) {
        j.reset();
        devolve();
        if (envia || rotina == RotinaNFe::Previa) devolveNumeroNaoUsado(num);
        f.AtualizarBotoesCupom();
        throw;
    }
    if (rotina == RotinaNFe::Previa) {
        // A preview uses no number.
        devolveNumeroNaoUsado(num);
        f.AtualizarBotoesCupom();
        return;
    }
    if (rotina != RotinaNFe::Txt) {
        if (envia && !res.ok) {
            devolveNumeroNaoUsado(num, res.cStat);
            f.AtualizarBotoesCupom();
            return;
        }
        f.GravarResultadoNFe(res, false);
        return;
    }
    if (!res.ok) {
        devolve();
        return;
    }
    const auto [chaveAcesso, digito] = divideChave(res.chave, true, f.bSAT);
    gravarCupomNFe([&](TClientDataSet& ds) {
        if (num.novo) {
            DefineCampo(ds, "NUMERO", num.numero);
            DefineCampo(ds, "SERIE", num.serie);
        }
        DefineCampo(ds, "CHAVE_ACESSO", chaveAcesso);
        DefineCampo(ds, "DIGITO_CHAVE_ACESSO", digito);
        DefineCampo(ds, "XMLNFEGERADO", QStringLiteral("S"));
        DefineCampo(ds, "XMLNFEENVIADO", QStringLiteral("S"));
        DefineCampo(ds, "NFE_SITUACAO", QStringLiteral("I"));
    });
    const int empresa = inteiroNFe("ID_EMPRESA");
    DMClient->SalvarArquivoBancoDados(empresa, empresa, campoNFe("NUMERO").trimmed(), campoNFe("SERIE").trimmed(), dataNFe(),
                                      res.arquivoTxt);
    if (!num.novo) {
        // A kept number is recorded too, once.
        try {
            SequenciaNFe::RegistraComRepeticao(DMServer->Conexao(), DMClient->idEmpresa_DM, num.serie,
                                               num.numero.toLongLong());
        } catch (const EKorva& e) {
            TDMClientBase::MostraErroSQL(QStringLiteral("Sequencial NFe"), e.message());
        }
    }
}

void TfNFCupom::VisualizarDANFE()
{
    if (!temCupom()) return;
    std::unique_ptr<P> j(JanelasFiscais::NovaProgressoNFe(this));
    preparaJanelaNFe(ModoVenda(), *j);
    j->NFe_Executar = P::obImprimirDANFE;
    j->sNumNF = campoNFe("NUMERO").trimmed();
    j->iSerie = inteiroNFe("SERIE");
    j->sChaveAcessoNFe = chaveCompleta();
    uNFCupom_NFe::rodaJanela(*this, j, fProgresso_NFe_NFCe);
    AtualizarBotoesCupom();
}

// ====================================================================== cancellation and voiding

namespace {

void finalidadeDoCupom()
{
    if (auto* cfg = TConfiguracao_NFe_NFCe::GetInstance()) cfg->FinalidadeEmissaoNFe(inteiroNFe("FINALIDADE"));
}


}  // namespace

void TfNFCupom::bbCancelarNFeClick()
{
    if (!temCupom()) return;
    // Only a cancelled note reopens the sale (behind the supervisor password); a refused
    // cancellation leaves the sale as it is.
    if (CancelarNFe() && SenhaMasterConfirmada(this)) DesvalidarCupom();
}

bool TfNFCupom::CancelarNFe()
{
    if (!temCupom()) return false;
    finalidadeDoCupom();
    std::unique_ptr<P> j(JanelasFiscais::NovaProgressoNFe(this));
    j->sCaminho_integracao_nfe = DiretorioNFe();
    j->NFe_Executar = P::obCancelaNFe;
    j->Tipo_Operacao_NF = ModoVenda() ? P::obSaida : P::obEntrada;
    j->sID_NumeroNF_Vinco = campoNFe("IDCUPOM").trimmed();
    j->iID_Destinatario = inteiroNFe("ID_CLIENTE");
    j->sNumNF = campoNFe("NUMERO").trimmed();
    j->iSerie = inteiroNFe("SERIE");
    j->Modulo_Emissao_Sistema = P::mVendaCupom;
    j->sChaveAcessoNFe = chaveCompleta();
    j->sCNPJ = CnpjEmpresa();
    const ResultadoNFe r = uNFCupom_NFe::rodaJanela(*this, j, fProgresso_NFe_NFCe);
    // Only the event's own registration cancels the note (not the batch's 128).
    const bool cancelada = CancelamentoRegistrado(r.cStat);
    if (cancelada) {
        gravarCupomNFe([](TClientDataSet& c) { DefineCampo(c, "NFE_SITUACAO", QStringLiteral("C")); });
        GuardarXMLNFe(QStringLiteral("C"), r.protocolo, r.cStat, r.arquivoXML);
    } else if (r.cStat > 0) {
        BringApplicationToFront();
        ShowMessage(AvisoRecusa("Aviso:\rNF-e não foi cancelada", r));
    }
    AtualizarBotoesCupom();
    return cancelada;
}

void TfNFCupom::InutilizarNFe()
{
    if (!temCupom()) return;
    finalidadeDoCupom();
    std::unique_ptr<P> j(JanelasFiscais::NovaProgressoNFe(this));
    j->sCaminho_integracao_nfe = DiretorioNFe();
    j->NFe_Executar = P::obInutilizarNFe;
    j->Tipo_Operacao_NF = ModoVenda() ? P::obSaida : P::obEntrada;
    j->sID_NumeroNF_Vinco = campoNFe("IDCUPOM").trimmed();
    j->sNumNF = campoNFe("NUMERO").trimmed();
    j->iSerie = inteiroNFe("SERIE");
    j->dtDataEntrada = QDateTime(dataNFe(), QTime(0, 0));
    j->Modulo_Emissao_Sistema = P::mVendaCupom;
    const ResultadoNFe r = uNFCupom_NFe::rodaJanela(*this, j, fProgresso_NFe_NFCe);
    if (NFCupomRotinas::NumeroInutilizadoPelaSefaz(r.cStat)) {
        gravarCupomNFe([](TClientDataSet& c) { DefineCampo(c, "NFE_SITUACAO", QStringLiteral("N")); });
    } else if (r.cStat > 0) {
        BringApplicationToFront();
        ShowMessage(AvisoRecusa("Aviso:\rNF-e não foi inutilizada", r));
    }
    AtualizarBotoesCupom();
}

// ====================================================================== correction letters

void TfNFCupom::montaCartaCorrecao(QHBoxLayout* pagina)
{
    gbCartaCorrecao = new QGroupBox(QStringLiteral("Carta de Correção da NF-e"), tshTotais);
    gbCartaCorrecao->setObjectName(QStringLiteral("gbCartaCorrecao"));
    auto* l = new QVBoxLayout(gbCartaCorrecao);
    GridCCe = PainelCartaCorrecao::NovaGrade(gbCartaCorrecao, "GridCCe");
    for (const char* oculto : {"IDCUPOM", "ID_EMPRESA"})
        if (TField* f = DMClient->cdsCupomFiscalCCE->FindField(QString::fromLatin1(oculto))) f->SetVisible(false);
    BindGrid(GridCCe, DMClient->cdsCupomFiscalCCE);
    historico_cliente::ColunasFixas(GridCCe, DMClient->cdsCupomFiscalCCE,
                                    {{"NUMERO", "Nº"}, {"DATA_ENVIO", "Data Envio"}, {"PROTOCOLO", "Protocolo"},
                                     {"CARTA_CORRECAO", "Correção"}});
    pesquisa_vendas::TitulosInteiros(GridCCe);
    l->addWidget(GridCCe, 1);
    edtCCe = PainelCartaCorrecao::TextoEBotoes(gbCartaCorrecao, l,
                                               {BtnInserirCCe, btnAlterarCCe, btnExcluirCCe, sbSalvarCCe, sbCancelarCCe, ebEnviarCCe,
                                                bbVisualizarCCe, "bbVisualizarCCe"});
    pagina->addWidget(gbCartaCorrecao, 1);
    modoEdicaoCCe(false);
    // The text edit shows the selected letter.
    TClientDataSet* ds = DMClient->cdsCupomFiscalCCE;
    const auto mostra = [this] {
        if (!edtCCe || !edtCCe->isReadOnly()) return;
        edtCCe->setPlainText(CampoDe(cartas(), "CARTA_CORRECAO"));
    };
    connect(ds, &TClientDataSet::currentChanged, this, mostra);
    connect(ds, &TClientDataSet::structureChanged, this, mostra);
}

void TfNFCupom::modoEdicaoCCe(bool editando)
{
    for (QPushButton* b : {BtnInserirCCe, btnAlterarCCe, btnExcluirCCe, ebEnviarCCe}) b->setEnabled(!editando);
    for (QPushButton* b : {sbSalvarCCe, sbCancelarCCe}) b->setEnabled(editando);
    edtCCe->setReadOnly(!editando);
    if (editando) edtCCe->setFocus();
}

void TfNFCupom::CarregarCartasCorrecao()
{
    const bool ha = DMClient->SelecionaCartaCorrecaoNFe(inteiroNFe("IDCUPOM"), DMClient->idEmpresa_DM);
    // The grid's captions (the receipt and company columns are hidden).
    const std::pair<const char*, const char*> rotulos[] = {{"CARTA_CORRECAO", "Texto da correção"},
                                                           {"PROTOCOLO", "Protocolo"},
                                                           {"RESPOSTA_SEFAZ", "Resposta SEFAZ"},
                                                           {"DATA_ENVIO", "Enviada em"}};
    for (const auto& [campo, rotulo] : rotulos)
        if (TField* f = cartas().FindField(QString::fromLatin1(campo))) f->SetDisplayLabel(QString::fromUtf8(rotulo));
    GridCCe->horizontalHeader()->viewport()->update();
    bbVisualizarCCe->setEnabled(ha);
    edtCCe->setPlainText(CampoDe(cartas(), "CARTA_CORRECAO"));
}

namespace {

bool semCartas()
{
    TClientDataSet& c = cartas();
    return !c.Active() || c.IsEmpty();
}

// The selected letter was registered by the tax authority: it stays as it was sent.
bool cartaEnviadaSelecionada()
{
    TField* p = cartas().FindField(QStringLiteral("PROTOCOLO"));
    if (p && !p->AsString().trimmed().isEmpty()) return true;
    // Another station may have sent it meanwhile.
    return nf::CartaEnviada(DMServer->Conexao(), CampoDe(cartas(), "IDCUPOM").toInt(), CampoDe(cartas(), "ID_EMPRESA").toInt(),
                            CampoDe(cartas(), "NUMERO").toInt());
}

const QString kCartaEnviada =
    QStringLiteral("Atenção...\rEssa Carta de Correção já foi enviada a Sefaz, não pode ser alterada nem excluída.");

template <typename F>
void guardado(F passo)
{
    try {
        passo();
    } catch (const std::exception& e) {
        ShowMessage(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace

void TfNFCupom::BtnInserirCCeClick()
{
    guardado([this] {
        if (!temCupom()) return;
        TClientDataSet& c = cartas();
        if (!c.Active()) DMClient->SelecionaCartaCorrecaoNFe(inteiroNFe("IDCUPOM"), DMClient->idEmpresa_DM);
        const int numero = DMClient->SelecionaMaxCartaCorrecaoNFe(inteiroNFe("IDCUPOM"), DMClient->idEmpresa_DM) + 1;
        modoEdicaoCCe(true);
        edtCCe->clear();
        c.Append();
        DefineCampo(c, "IDCUPOM", inteiroNFe("IDCUPOM"));
        DefineCampo(c, "ID_EMPRESA", DMClient->idEmpresa_DM);
        DefineCampo(c, "NUMERO", numero);
    });
}

void TfNFCupom::btnAlterarCCeClick()
{
    guardado([this] {
        if (semCartas()) {
            ShowMessage(QStringLiteral("Não existe nenhum registro para ser alterado!"));
            return;
        }
        if (cartaEnviadaSelecionada()) {
            ShowMessage(kCartaEnviada);
            return;
        }
        modoEdicaoCCe(true);
        cartas().Edit();
    });
}

void TfNFCupom::btnExcluirCCeClick()
{
    guardado([this] {
        if (semCartas()) {
            ShowMessage(QStringLiteral("Não existe nenhum registro para ser excluido!"));
            return;
        }
        if (cartaEnviadaSelecionada()) {
            ShowMessage(kCartaEnviada);
            return;
        }
        cartas().Delete();
        cartas().ApplyUpdates(0);
        CarregarCartasCorrecao();
    });
}

void TfNFCupom::sbSalvarCCeClick()
{
    guardado([this] {
        TClientDataSet& c = cartas();
        const QString texto = edtCCe->toPlainText();
        // Nothing typed is cut off: the operator shortens it.
        if (texto.size() > 500) {
            ShowMessage(QStringLiteral("Atenção...\rO texto da correção pode ter no máximo 500 caracteres (digitados: %1).")
                            .arg(texto.size()));
            return;
        }
        modoEdicaoCCe(false);
        if (c.State() == TDataSetState::dsInsert) {
            // A new letter takes its number now, under a lock of the receipt's row: two
            // stations never give one receipt two letters of the same number.
            DefineCampo(c, "CARTA_CORRECAO", texto);
            const int idCupom = inteiroNFe("IDCUPOM"), empresa = DMClient->idEmpresa_DM;
            if (!EmissaoNFe::GravaCartaCorrecao(
                    c, [&](QSqlDatabase db) { return NumeracaoSobTrava::ProximaCartaCorrecaoCupom(db, idCupom, empresa); })) {
                modoEdicaoCCe(true);
                return;
            }
            bbVisualizarCCe->setEnabled(!semCartas());
            return;
        }
        if (c.State() == TDataSetState::dsEdit) {
            DefineCampo(c, "CARTA_CORRECAO", texto);
            c.Post();
        }
        c.ApplyUpdates(0);
        bbVisualizarCCe->setEnabled(!semCartas());
    });
}

void TfNFCupom::sbCancelarCCeClick()
{
    guardado([this] {
        modoEdicaoCCe(false);
        TClientDataSet& c = cartas();
        if (c.State() == TDataSetState::dsEdit || c.State() == TDataSetState::dsInsert) c.Cancel();
        edtCCe->setPlainText(CampoDe(c, "CARTA_CORRECAO"));
    });
}

void TfNFCupom::ebEnviarCCeClick()
{
    guardado([this] {
        if (semCartas()) {
            ShowMessage(QStringLiteral("Não existe nenhum registro para ser enviado para o Sefaz!"));
            return;
        }
        if (FormaEmitir() == 0) EnviarCCeIntegrador();
        else EnviarCCe();
    });
}

namespace {

// A letter the window reports as registered is sent: it keeps the tax authority's protocol and
// answer (when the window has them) and the moment it was sent.
void registraEnvio(bool ok, const QString& protocolo, const QString& resposta, int numero)
{
    if (!ok) return;
    try {
        nf::MarcaCartaEnviada(DMServer->Conexao(), inteiroNFe("IDCUPOM"), DMClient->idEmpresa_DM, numero, protocolo.trimmed(),
                              resposta.trimmed());
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Carta de Correção"), e.message());
    }
}

}  // namespace

namespace uNFCupom_NFe {

// After a letter went to the window: records what it reported and shows the letters again,
// the sent one selected.
void fechaEnvioCarta(TfNFCupom& f, const TfNFCupom::ResultadoNFe& r, int numero)
{
    registraEnvio(r.ok, r.protocolo, r.resposta, numero);
    f.AtualizarBotoesCupom();
    f.CarregarCartasCorrecao();
    cartas().Locate(QStringLiteral("NUMERO"), numero);
}

}  // namespace uNFCupom_NFe

void TfNFCupom::EnviarCCe()
{
    if (!temCupom() || semCartas()) return;
    finalidadeDoCupom();
    const int numero = CampoDe(cartas(), "NUMERO").toInt();
    std::unique_ptr<P> j(JanelasFiscais::NovaProgressoNFe(this));
    j->sCaminho_integracao_nfe = DiretorioNFe();
    j->NFe_Executar = P::obCartaCorrecaoNFe;
    j->iID_Destinatario = inteiroNFe("ID_CLIENTE");
    j->sChaveAcessoNFe = chaveCompleta();
    if (j->EditChave) j->EditChave->setText(j->sChaveAcessoNFe);
    if (j->EditJustificativa) j->EditJustificativa->setText(CampoDe(cartas(), "CARTA_CORRECAO"));
    j->nIDCarta = numero;
    j->sCNPJ = CnpjEmpresa();
    const ResultadoNFe r = uNFCupom_NFe::rodaJanela(*this, j, fProgresso_NFe_NFCe);
    uNFCupom_NFe::fechaEnvioCarta(*this, r, numero);
}

void TfNFCupom::EnviarCCeIntegrador()
{
    if (!temCupom() || semCartas()) return;
    finalidadeDoCupom();
    const int numero = CampoDe(cartas(), "NUMERO").toInt();
    std::unique_ptr<V> j(JanelasFiscais::NovaProgressoVinco(this));
    j->sCaminho_integracao_nfe = DiretorioNFe();
    j->NFe_Executar = V::obCartaCorrecaoNFe_v;
    j->Tipo_Operacao_NF = V::obCCe_V;
    j->Modulo_Emissao_Sistema = V::mCartaCorrecao_v;
    j->sID_NumeroNF_Vinco = campoNFe("IDCUPOM").trimmed();
    j->iTipoEmissao = 1;
    j->bSAT = bSAT;
    // A CF-e SAT keeps its check digit inside CHAVE_ACESSO.
    j->sChaveAcessoNFe = bSAT ? campoNFe("CHAVE_ACESSO").trimmed() : chaveCompleta();
    if (j->EditJustificativa) j->EditJustificativa->setText(CampoDe(cartas(), "CARTA_CORRECAO"));
    j->nIDCarta = QString::number(numero);
    const ResultadoNFe r = uNFCupom_NFe::rodaJanela(*this, j, fProgresso_NFe_NFCe_Vinco);
    uNFCupom_NFe::fechaEnvioCarta(*this, r, numero);
}

void TfNFCupom::VisualizarCCe()
{
    if (!temCupom() || semCartas()) return;
    std::unique_ptr<P> j(JanelasFiscais::NovaProgressoNFe(this));
    j->sCaminho_integracao_nfe = DiretorioNFe();
    j->NFe_Executar = P::obImprimirCCe;
    j->sID_NumeroNF_Vinco = campoNFe("IDCUPOM").trimmed();
    j->iID_Destinatario = inteiroNFe("ID_CLIENTE");
    j->NFe_Referencia = P::obSemReferencia;
    j->Modulo_Emissao_Sistema = P::mVendaCupom;
    j->iID_Nota_ou_Cupom = inteiroNFe("IDCUPOM");
    j->sNumNF = campoNFe("NUMERO").trimmed();
    j->iSerie = inteiroNFe("SERIE");
    j->sChaveAcessoNFe = chaveCompleta();
    j->nIDCarta = CampoDe(cartas(), "NUMERO").toInt();
    if (j->bbDANFE) j->bbDANFE->setText(QStringLiteral("Visualizar CCe"));
    uNFCupom_NFe::rodaJanela(*this, j, fProgresso_NFe_NFCe);
    AtualizarBotoesCupom();
}

// ====================================================================== number adjustment and side actions

void TfNFCupom::AjustarnmerodessaNFeSeroprximovalordasequencia1Click()
{
    if (!temCupom()) return;
    if (MessageDlg(QStringLiteral("Deseja realmente alterar o número desse cupom fiscal, esse processo é irreversivel!"),
                   MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    // The loaded receipt decides, not the search row, which may be stale.
    if (campoNFe("NFE_SITUACAO").trimmed() != QLatin1String("E")) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\r Cupom ja foi enviado a Sefaz, não pode ser alterado!"));
        return;
    }
    // Taken, recorded and written into the receipt in one step under the series' lock, while the
    // receipt is still being typed in the database (another station may have sent it meanwhile).
    try {
        TClientDataSet& ds = cupomNFe();
        if (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert) ds.Post();
        // Refused (the reconcile handler said why): no number is taken.
        if (ds.HasChanges() && ds.ApplyUpdates(0) > 0) return;
        TTransacao t(DMServer);
        if (!NFCupomRotinas::TomaCupomEmDigitacao(DMServer->Conexao(), inteiroNFe("IDCUPOM"))) {
            t.Rollback();
            BringApplicationToFront();
            ShowMessage(NFCupomRotinas::TextoCupomAlterado());
            DMClient->SelecionaCupomID(inteiroNFe("IDCUPOM"));
            return;
        }
        // A receipt made without a reserved number has no series yet: it takes the company's main one.
        QString serie = campoNFe("SERIE").trimmed();
        if (serie.isEmpty()) serie = ConfigGerais::Texto(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA")).trimmed();
        if (serie.isEmpty()) {
            t.Rollback();
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\rNúmero de série inválido ou inexistente."));
            return;
        }
        const NFCupomRotinas::NumeroReservado n =
            nf::NumeraCupom(DMServer->Conexao(), inteiroNFe("ID_EMPRESA"), inteiroNFe("IDCUPOM"), serie);
        if (!gravarCupomNFe([&](TClientDataSet& c) {
                DefineCampo(c, "NUMERO", n.numero);
                DefineCampo(c, "SERIE", n.serie);
            }))
            return;
        t.Commit();
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Sequencial NFe"), e.message());
        return;
    }
    // The search list shows the new number.
    TClientDataSet& rel = *DMClient->cdsCupomRel;
    if (rel.Active() && rel.Locate(QStringLiteral("IDCUPOM"), inteiroNFe("IDCUPOM"))) {
        const bool log = rel.ChangeCount() == 0;
        rel.Edit();
        DefineCampo(rel, "NUMERO", campoNFe("NUMERO"));
        DefineCampo(rel, "SERIE", campoNFe("SERIE"));
        rel.Post();
        if (log) rel.MergeChangeLog();
    }
}

void TfNFCupom::ImportarExplicaodaCFOP1Click()
{
    if (!temCupom()) return;
    // The loaded receipt decides, not the search row.
    if (campoNFe("VALIDADO").trimmed() == QLatin1String("S")) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
        return;
    }
    nf::DadosCFOP cfop;
    try {
        cfop = nf::LeCFOP(DMServer->Conexao(), campoNFe("ID_CFOP"));
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Seleciona CFOP ID"), e.message());
        return;
    }
    if (!cfop.achou) return;
    // Written only while the receipt is still open in the database, not as this form read it.
    const int id = inteiroNFe("IDCUPOM");
    try {
        TTransacao t(DMServer);
        if (!NFCupomRotinas::TomaCupomAberto(DMServer->Conexao(), id)) {
            t.Rollback();
            BringApplicationToFront();
            ShowMessage(NFCupomRotinas::TextoCupomAlterado());
            TClientDataSet& ds = cupomNFe();
            if (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert) ds.Cancel();
            DMClient->SelecionaCupomID(id);
            return;
        }
        if (!gravarCupomNFe([&](TClientDataSet& c) { DefineCampo(c, "INFORMACOES_ADD_COMPLEMENTARES", cfop.explicacao); })) return;
        t.Commit();
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Importar Explicação da CFOP"), e.message());
    }
}

namespace {

void abreJanelaFiscal(QWidget* dono, const char* classe, const QString& titulo, const char* propriedade = nullptr,
                      const QVariant& valor = QVariant())
{
    const QString nome = QString::fromLatin1(classe);
    std::unique_ptr<QWidget> w(FormFactory::HasForm(nome) ? FormFactory::Create(nome, dono) : nullptr);
    if (!w) {
        ShowMessage(FormFactory::MensagemIndisponivel(titulo));
        return;
    }
    if (propriedade) w->setProperty(propriedade, valor);
    if (auto* d = qobject_cast<QDialog*>(w.get())) {
        Dialogs().ShowModal(d);
        return;
    }
    // A window that is not a dialog is shown inside one.
    QDialog moldura(dono);
    moldura.setWindowTitle(w->windowTitle());
    auto* lay = new QVBoxLayout(&moldura);
    lay->setContentsMargins(0, 0, 0, 0);
    w->setParent(&moldura);
    w->setWindowFlags(Qt::Widget);
    lay->addWidget(w.release());
    Dialogs().ShowModal(&moldura);
}

}  // namespace

void TfNFCupom::GerartextoNFeVriasNotas1Click()
{
    abreJanelaFiscal(this, "TfrmGerarTXTVariasNotas",
                     QStringLiteral("Gerar Arquivo txt de Integração com o Sefaz de várias notas fiscais"));
}

void TfNFCupom::ImportarXMLNFe1Click()
{
    abreJanelaFiscal(this, "TfrmImportaXMLNfe", QStringLiteral("Importa XML NF-e"), "sTipoNota", QStringLiteral("C"));
}

// ====================================================================== registration

void RegistraAcoesFiscaisCupom()
{
    namespace af = AcoesFiscaisCupom;
    const auto registra = [](const QString& nome, void (TfNFCupom::*acao)()) {
        af::Registra(nome, [acao](QWidget& w) {
            if (auto* f = qobject_cast<TfNFCupom*>(&w)) (f->*acao)();
        });
    };
    registra(af::kEmitirNFCe, &TfNFCupom::sbEmitirNFCeClick);
    registra(af::kEmitirNFe, &TfNFCupom::sbEmitirNFeClick);
    registra(af::kEmitirContingencia, &TfNFCupom::btnEmitirNFeContigenciaClick);
    registra(af::kPreVisualizar, &TfNFCupom::btnPreVisualizarClick);
    registra(af::kVerificar, &TfNFCupom::btnLoteProcClick);
    registra(af::kVisualizarDANFE, &TfNFCupom::bbReimprimirDANFEClick);
    registra(af::kCancelar, &TfNFCupom::bbCancelarNFeClick);
    registra(af::kInutilizar, &TfNFCupom::btnInutilizarClick);
    registra(af::kGerarTXT, &TfNFCupom::ac_GerarNFeExecute);
    registra(af::kGerarTextoVariasNotas, &TfNFCupom::GerartextoNFeVriasNotas1Click);
    registra(af::kImportarXML, &TfNFCupom::ImportarXMLNFe1Click);
    registra(af::kAjustarNumero, &TfNFCupom::AjustarnmerodessaNFeSeroprximovalordasequencia1Click);
    registra(af::kImportarExplicacaoCFOP, &TfNFCupom::ImportarExplicaodaCFOP1Click);
    registra(af::kCarregarCartasCorrecao, &TfNFCupom::CarregarCartasCorrecao);
    registra(af::kInserirCCe, &TfNFCupom::BtnInserirCCeClick);
    registra(af::kAlterarCCe, &TfNFCupom::btnAlterarCCeClick);
    registra(af::kExcluirCCe, &TfNFCupom::btnExcluirCCeClick);
    registra(af::kSalvarCCe, &TfNFCupom::sbSalvarCCeClick);
    registra(af::kCancelarCCe, &TfNFCupom::sbCancelarCCeClick);
    registra(af::kEnviarCCe, &TfNFCupom::ebEnviarCCeClick);
    registra(af::kVisualizarCCe, &TfNFCupom::spbVisualizarCCEClick);
    // The letters' panel goes on the page's own row, where the form puts the referenced receipts after it.
    af::Registra(af::kMontaCartaCorrecao, [](QWidget& w) {
        auto* f = qobject_cast<TfNFCupom*>(&w);
        if (!f) return;
        if (auto* pagina = qobject_cast<QHBoxLayout*>(f->tshTotais->layout())) f->montaCartaCorrecao(pagina);
    });
}
