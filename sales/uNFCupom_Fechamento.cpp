// The receipt form's closing, reopening and exchange credit: what the operator is asked and
// shown around the units of sales/FechamentoCupom.
#include "sales/DocumentoVenda.h"
#include "sales/uNFCupom.h"
#include "data/TomaRegistro.h"
#include "data/OndeSeDefine.h"

#include "data/ErroBanco.h"
#include "data/ErrosDaUnidade.h"
#include "data/ConfiguracoesGerais.h"
#include "data/finance/FormaCalculo.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "sales/FechamentoCupom.h"
#include "sales/uNFCupomEfetuaPagamento.h"
#include "shell/ProgressGuard.h"
#include "shell/base/DBControls.h"
#include "shell/uSenhaMaster.h"
#include "shell/util/uFuncoes.h"

#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>

namespace nfcupom_fechamento {

namespace fc = FechamentoCupom;

// The closing, the reopening and the exchange credit all work on this one record, so a reload in
// one of them changes what the others read.
TClientDataSet& cupomFechamento() { return *DMClient->cdsCupomFiscal; }

// The field's text; empty on a closed or empty dataset.
QString textoDe(TClientDataSet& ds, const char* campo) { return documento_venda::texto(ds, campo); }

// Gives zero for a closed or empty dataset and for a missing field, so the sums below can add
// fields without testing each one.
Money dinheiroDe(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QString::fromLatin1(campo)) : nullptr;
    return f ? f->AsMoney() : Money();
}

// Tells whether the record holds edits that still need a save; the closing chooses its path by
// this.
bool cupomEmEdicao(TClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsInsert || ds.State() == TDataSetState::dsEdit;
}

const QString kCancelada = QStringLiteral("Atenção...\rOperação de Fechamento Cancelada.");

// The payment form of the receipt, as stored.
using Forma = fc::FormaPagamento;

// A read error is not shown here: the caller gets a default Forma and goes on with its default
// values.
Forma formaPagamento(int id)
{
    try {
        return fc::LeFormaPagamento(DMServer->Conexao(), id);
    } catch (const EKorva&) {
        return Forma();
    }
}

// The CFOP's percentages of the additional information.
void percentuaisCfop(const QString& cfop, Money& ra, Money& servico)
{
    QSqlQuery q(DMServer->Conexao());
    // Asks the driver for decimals as text instead of floating point, so the percentages reach
    // Money::parse without binary rounding.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(QStringLiteral("select PERC_RA, PERC_SERVICO from CFOP where ID = ?"));
    q.addBindValue(cfop);
    if (q.exec() && q.next()) {
        // A NULL percentage becomes zero. When no row is found both arguments keep what the caller
        // passed in, which is zero in ValidarCupom.
        ra = q.value(0).isNull() ? Money() : Money::parse(q.value(0).toString());
        servico = q.value(1).isNull() ? Money() : Money::parse(q.value(1).toString());
    }
}

// A payment line with the flags of its type.
fc::LinhaPagamento linha(int idTipo, Money valor)
{
    try {
        return fc::LeLinha(DMServer->Conexao(), idTipo, valor);
    } catch (const EKorva&) {
        // If the flags of the type cannot be read, the line still carries its type and amount, so
        // the payment does not vanish from the list.
        fc::LinhaPagamento l;
        l.idTipo = idTipo;
        l.valor = valor;
        return l;
    }
}

// The audit rows of the units, when the log is kept.
fc::Auditoria auditoria(int usuario)
{
    // usuario is captured by value, so the function stays valid after this call returns. The clock
    // is read for each row, not once for the unit.
    return [usuario](const QString& acao, const QString& tabela, const QString& texto) {
        // Raises, nothing shown, when the row cannot be written: the unit rolls back and says so.
        GravaLogDaUnidade(usuario, acao, tabela, Clock::Now(), texto);
        return true;
    };
}

// The message window of the long steps, closed with the scope.
struct Mensagem {
    // The title ties the calls together: linha changes the text under the same title, and the
    // destructor closes that title on each way out of the scope, exceptions included.
    QString titulo;
    Mensagem(const QString& t, const QString& linha) : titulo(t) { Dialogs().ProgressShown(titulo, linha); }
    void linha(const QString& l) { Dialogs().ProgressShown(titulo, l); }
    ~Mensagem() { Dialogs().ProgressClosed(titulo); }
};

void painelSucesso(const QString& texto)
{
    Dialogs().MessagePanel(texto, QGuiApplication::applicationDisplayName(), QStringLiteral("Modulo - CUPOM DE VENDA"), 0xFFFFFF);
}

}  // namespace nfcupom_fechamento

using namespace nfcupom_fechamento;

// ====================================================================== required fields

bool TfNFCupom::VerificarCamposObrigatorios()
{
    // Finds the first missing or invalid field, shows its message and leaves through Abort. It
    // returns true or does not return, so callers need not test the result.
    TClientDataSet& ds = cupomFechamento();
    // The vendor and payment form are read from the record below, so the controls must hand over
    // their pending values first.
    if (cupomEmEdicao(ds)) UpdateRecordOf(this, &ds);
    struct Verificacao {
        bool falhou;
        QString mensagem;
        QWidget* foco;
    };
    const QString idCliente = DBEditIDCliente->text().trimmed();
    const int vendedor = ds.Active() && !ds.IsEmpty() ? ds.FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger() : 0;
    const int forma = ds.Active() && !ds.IsEmpty() ? ds.FieldByName(QStringLiteral("ID_FORMAPAGAMENTO")).AsInteger() : 0;
    const QString informe = QStringLiteral("Atenção...\rÉ necessário informar o ID do Cliente.");
    // The order decides which message is shown, since the first failing entry wins. The empty ID
    // needs its own entry: toInt gives 0 for an empty text, which the test for negative IDs lets
    // pass. The payment form is demanded in sale mode only.
    const Verificacao verificacoes[] = {
        {idCliente.isEmpty(), informe, DBEditIDCliente},
        {bClienta_NaoExiste, QStringLiteral("Atenção...\rCliente não localizado."), DBEditIDCliente},
        {!bCliente_Ativo,
         QStringLiteral("Atenção...\rO Cliente esta com Status = \"INATIVO\". Antes de vender atualize o cadastro."), nullptr},
        {idCliente.toInt() < 0, informe, DBEditIDCliente},
        {vendedor <= 0,
         RecusaDaEscolha(QStringLiteral("Atenção...\rÉ necessário informar o Vendedor(a)."), dblID_Vendedor,
                         QStringLiteral("ac_cad_vendedor")),
         dblID_Vendedor},
        {ModoVenda() && forma <= 0,
         RecusaDaEscolha(QStringLiteral("Atenção...\rÉ necessário informar a Forma de Pagamento."), dblFormaPagamento,
                         QStringLiteral("ac_pcad_formapagto")),
         dblFormaPagamento},
        {edtNumOrcamento->text().trimmed().isEmpty(),
         QStringLiteral("Atenção...\rÉ necessário informar no minimo Zero para o Numero do Orçamento."), edtNumOrcamento},
    };
    for (const Verificacao& v : verificacoes) {
        if (!v.falhou) continue;
        ShowMessage(v.mensagem);
        PaginaExtra->setCurrentIndex(0);
        // An entry without a control, such as the inactive customer, shows its message and moves
        // no focus.
        if (v.foco && v.foco->isEnabled()) v.foco->setFocus();
        // Raises the silent abort exception, which unwinds the caller too; in the closing this
        // keeps the totals and the payment steps from running.
        Abort();
    }
    return true;
}

// ====================================================================== closing

void TfNFCupom::sbFecharCupomClick()
{
    // Does the checks that need no answer from the operator and refuses early; the payment window,
    // the cheques and the writing belong to ValidarCupom, which runs once they have passed.
    TClientDataSet& ds = cupomFechamento();
    if (!ds.Active() || ds.IsEmpty()) return;
    // 1.
    if (textoDe(ds, "VALIDADO").trimmed() == QLatin1String("S")) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
        return;
    }
    {
        // 2-10. Everything is checked before anything is asked or written: the totals worked
        // out here stay in the record, for the closing's save to write them in its unit.
        struct GravaNoSalvar {
            // Lowers the flag on every way out of the block, including the abort raised by the
            // field check. Left raised, it would make later recalculations keep their totals in
            // the record instead of applying them.
            TNFCupomTotais& t;
            ~GravaNoSalvar() { t.bGravarNoSalvar = false; }
        } gravaNoSalvar{totais_};
        totais_.bGravarNoSalvar = true;
        TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Validando registro inserido..."), this);
        Clock::Pausa(200);
        VerificarCamposObrigatorios();
        // The order matters: the items are loaded before AtualizarTotaisCupom recalculates, and
        // the net total tested next is the one left by that recalculation.
        SubTotalizaCupomAtual();
        SelecionarDadosPagto_CupomAtual();
        DMClient->SelecionaCupomItemID_Cupom(ds.FieldByName(QStringLiteral("IDCUPOM")).AsInteger());
        AtualizarTotaisCupom();
        // A net total of exactly zero passes; a negative one is refused.
        if (vValorLiquido < Money()) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\rO Cupom não pode ser fechar com seu Total Liquido negativo (-)."));
            return;
        }
        // An exchange takes no payment, so neither the cash day nor the payment form is checked
        // for it.
        if (ModoVenda()) {
            // A day still to be opened automatically is opened by the closing's unit, with the rest.
            bool aceita = false;
            // The day asked about is the receipt's own date, not today's. The last argument is
            // true when UTILIZA_CAIXA_TESOURARIA is "N", the same test that sets
            // abrirCaixaAutomatico in ValidarCupom; keep the two alike, or the check and the
            // closing will judge the cash day differently.
            try {
                aceita = fc::CaixaAceitaVenda(DMServer->Conexao(), DMClient->idEmpresa_DM, IDUsuario,
                                              ds.FieldByName(QStringLiteral("DATA")).AsDate(),
                                              ConfigGerais::Texto(QStringLiteral("UTILIZA_CAIXA_TESOURARIA")).trimmed()
                                                  == QLatin1String("N"));
            } catch (const EKorva& e) {
                BringApplicationToFront();
                TDMClientBase::MostraErroSQL(QStringLiteral("Retorno Caixa Fechado ou Aberto "), e.message());
                return;
            }
            if (!aceita) {
                BringApplicationToFront();
                Dialogs().MessagePanel(QStringLiteral("Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\r(Para "
                                                      "efetuar este procedimento o mesmo tem que ser aberto ou reaberto.)"),
                                       QGuiApplication::applicationDisplayName(), QStringLiteral("Modulo - CAIXA TESOURARIA"),
                                       0xFFFF00);
                return;
            }
            // A payment form that creates instalments needs a day offset for each of them.
            const Forma forma = formaPagamento(ds.FieldByName(QStringLiteral("ID_FORMAPAGAMENTO")).AsInteger());
            if (forma.geraCrediario) {
                const int prazos = int(FormaCalculo::DiasLidos(forma.formaCalculo).size());
                // Surplus offsets are accepted, missing ones are not: for 3 instalments, 2 offsets
                // are refused while 3 or 4 pass. A form that creates instalments but counts 0 of
                // them is refused as well.
                if (forma.qtdParcelas <= 0 || prazos < forma.qtdParcelas) {
                    BringApplicationToFront();
                    ShowMessage(ParcelasVenda::MensagemPrazos(forma.formaCalculo, prazos, forma.qtdParcelas));
                    return;
                }
            }
        }
    }
    // 11-19.
    if (!ValidarCupom()) return;
}

// Gathers the whole closing into one Fechamento, has fc::Fecha store it, then reloads and prints.
// False means the receipt was not closed here; once it is closed the result is true, even if the
// printing fails.
bool TfNFCupom::ValidarCupom()
{
    TClientDataSet& ds = cupomFechamento();
    // The keys are copied now because the save and the reload work on this same dataset, and they
    // are still needed afterwards.
    const int idCupom = ds.FieldByName(QStringLiteral("IDCUPOM")).AsInteger();
    const int idCliente = ds.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    const int idVendedor = ds.FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger();
    const int idForma = ds.FieldByName(QStringLiteral("ID_FORMAPAGAMENTO")).AsInteger();
    const QDate data = ds.FieldByName(QStringLiteral("DATA")).AsDate();
    const Forma forma = formaPagamento(idForma);

    fc::Fechamento f;
    f.idCupom = idCupom;
    f.idEmpresa = DMClient->idEmpresa_DM;
    f.idUsuario = IDUsuario;
    f.idCliente = idCliente;
    f.idVendedor = idVendedor;
    f.modoVenda = ModoVenda();
    f.data = data;
    f.numero = textoDe(ds, "NUMERO");
    f.audita = auditoria(IDUsuario);

    // 11.1 The payment lines, collected only; then the client cheques they call for.
    if (ModoVenda()) {
        TfNFCupomEfetuaPagamento pagamento(this);
        // In this mode the window gathers the lines and writes nothing itself, so cancelling it
        // leaves nothing to undo.
        pagamento.bSomenteColetar = true;
        pagamento.IdVenda = idCupom;
        pagamento.sID = QStringLiteral("IDCUPOM");
        pagamento.iID_FormaPagamento = idForma;
        pagamento.bTodos_TipoPagamento = forma.todosTipos;
        pagamento.TotalVenda = dinheiroDe(ds, "TOTALBRUTO").roundedHalfUp(2);
        pagamento.Acrescimo = (dinheiroDe(ds, "ACRESCIMO") + dinheiroDe(ds, "ACRESCIMO_NO_ITEM")).roundedHalfUp(2);
        // The exchange credit goes in as a discount. With gross 100.00, surcharge 5.00, discounts
        // 10.00 and credit 20.00, the window would ask for 75.00.
        pagamento.Desconto =
            (dinheiroDe(ds, "DESCONTO") + dinheiroDe(ds, "DESCONTO_NO_ITEM") + dinheiroDe(ds, "TOTALTROCA")).roundedHalfUp(2);
        // What the receipt charges above its products — freight, insurance, other expenses, IPI —
        // is paid with it: the window asks for the receipt's net total, counted as surcharge.
        const Money encargos = dinheiroDe(ds, "TOTALLIQUIDO").roundedHalfUp(2)
                               - (pagamento.TotalVenda + pagamento.Acrescimo - pagamento.Desconto);
        // Carrying on that example, a stored net total of 83.50 leaves 8.50 of charges, so the
        // surcharge becomes 13.50 and the window asks for 83.50. A zero or negative difference
        // changes nothing.
        if (encargos > Money()) pagamento.Acrescimo += encargos;
        pagamento.bFormaPagto_GerarContasReceber = forma.geraCrediario;
        // A sale made from a quote opens with the quote's payment lines.
        const int idOrcamento = ds.FieldByName(QStringLiteral("ID_ORCAMENTO_TRANSFERIDO")).AsInteger();
        // The quote's lines are proposals, offered in the order they were recorded; the closing
        // takes what the window collected, whatever was proposed.
        if (idOrcamento > 0) {
            QSqlQuery q(DMServer->Conexao());
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            if (q.prepare(QStringLiteral("select ID_TIPOPAGAMENTO, VALOR from ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = ? order by ID"))) {
                q.addBindValue(idOrcamento);
                if (q.exec())
                    while (q.next())
                        pagamento.LinhasPropostas.push_back({q.value(0).toInt(), Money::fromSqlText(q.value(1).toString())});
            }
        }
        Dialogs().ShowModal(&pagamento);
        // Nothing has been stored for the closing at this point, so dropping f is enough to cancel
        // it.
        if (pagamento.CupomCancelado) {
            BringApplicationToFront();
            ShowMessage(kCancelada);
            return false;
        }
        // Each collected line is read again through linha to gain the flags of its type, which
        // must happen before the lines are summed by kind below.
        for (const auto& l : pagamento.LinhasColetadas) f.pagamentos << linha(l.idTipo, l.valor);
        f.valorFinal = pagamento.TotalReceber();
        f.valorRecebido = pagamento.TotalRecebido();
        f.troco = pagamento.Troco();
        f.geraCrediario = forma.geraCrediario;
        f.qtdParcelas = forma.qtdParcelas;
        f.formaCalculo = forma.formaCalculo;
        f.numeroNoDocumento = ConfigGerais::Texto(QStringLiteral("GUARDAR_NUM_NF_NO_NUM_DOC")).trimmed() == QLatin1String("S");
        f.abrirCaixaAutomatico = ConfigGerais::Texto(QStringLiteral("UTILIZA_CAIXA_TESOURARIA")).trimmed() == QLatin1String("N");
        f.planoContaVista = DMClient->RetornaIDFixoPlanoConta_Venda_A_Vista();
        f.planoContaPrazo = DMClient->RetornaIDFixoPlanoConta_Venda_A_Prazo();

        const fc::Somas somas = fc::SomaPagamentos(f.pagamentos);
        // The cheque window is asked to cover the cheque part alone: with 60.00 in cash and 40.00
        // in cheques, it receives 40.00. Cancelling it cancels the whole closing.
        if (somas.cheques > Money()) {
            if (!documento_venda::ColetaCheques(this, idCupom, 0, idCliente, idVendedor, IDUsuario, EditNomeCliente->text(),
                                                somas.cheques, f.cheques)) {
                BringApplicationToFront();
                ShowMessage(kCancelada);
                return false;
            }
        }
    }
    f.totalLiquido = dinheiroDe(ds, "TOTALLIQUIDO");
    f.totalTroca = dinheiroDe(ds, "TOTALTROCA");

    // 11.3 The additional information of the CFOP's percentages.
    Money ra, servico;
    // Both percentages start at zero, so a CFOP without a row adds no text.
    percentuaisCfop(textoDe(ds, "ID_CFOP").trimmed(), ra, servico);
    QString t;
    // The amount is the percentage of the net total: 5 percent of 200.00 gives 10.00. A zero
    // percentage leaves its sentence out.
    if (ra > Money())
        t = ConfigGerais::Texto(QStringLiteral("INF_ADD_INDUSTRIALIZACAO")) + QStringLiteral(" R$ ")
            + FormatCurr(QStringLiteral("#,##0.00"), ra.div(Money(100)).mul(vValorLiquido));
    if (servico > Money())
        t += QStringLiteral(" ") + ConfigGerais::Texto(QStringLiteral("INF_ADD_MAO_OBRA")) + QStringLiteral(" R$ ")
             + FormatCurr(QStringLiteral("#,##0.00"), servico.div(Money(100)).mul(vValorLiquido)) + QStringLiteral(" Total: R$ ")
             + FormatCurr(QStringLiteral("#,##0.00"), vValorLiquido);
    // The text goes into the closing's data and not into the record, so a failed closing does not
    // leave the sentence in the form to be added again at the next try.
    f.informacoesAdicionais = textoDe(ds, "INFORMACOES_ADD_COMPLEMENTARES") + QStringLiteral(" ") + t;

    // 11.4-19. One unit. Pending edits of the receipt are stored by its save, and the closing
    // runs inside the save's transaction: a failure anywhere commits nothing (the cash day
    // opened on the way included) and leaves the edits in the form, with one message.
    f.agora = Clock::Now();
    fc::Resultado r;
    {
        Mensagem m(ModoVenda() ? QStringLiteral("Aguarde... iniciando processo de baixa de estoque.")
                               : QStringLiteral("Aguarde... iniciando processo de acrescimo de estoque."),
                   QStringLiteral("executando..."));
        Clock::Pausa(500);
        TErrosDaUnidade erros;
        // Taken before the save, because the save changes the dataset's state and the cleanup must
        // know whether there were edits to begin with.
        const bool salva = cupomEmEdicao(ds);
        // After a failure: the receipt as stored, unless the save gave the edits back to the form.
        auto desfeito = [&] {
            // Reloading discards pending edits, so it is skipped in the one case where a save was
            // tried and the record is still being edited: there the operator's changes remain on
            // screen.
            if (!salva || !cupomEmEdicao(cupomFechamento())) recarregaCupom(idCupom, data);
        };
        try {
            // Records whether the closing really ran inside the save; the dataset's state alone
            // cannot tell that.
            bool fechou = false;
            if (salva) {
                // Hands the closing to GravaDependentes, which calls it during the save. The
                // lambda refers to r, f and fechou on this stack, so it must not outlive this
                // block.
                fechamentoNoSalvar_ = [&] {
                    r = fc::Fecha(DMServer->Conexao(), f);
                    fechou = true;
                };
                struct Esquece {
                    std::function<void()>& f;
                    // Clears the hook on success, refusal and exception alike. Otherwise the next
                    // ordinary save would run this closing again through references to locals that
                    // are gone.
                    ~Esquece() { f = nullptr; }
                } esquece{fechamentoNoSalvar_};
                ac_salvarExecute();
                // The hook did not run and the record is still in edit: the save refused and has
                // given its reason, so no second message is shown.
                if (!fechou && cupomEmEdicao(cupomFechamento())) return false;  // the save said why
            }
            // Reached with the closing still to do when there were no edits to save, or when the
            // save ended without calling the hook; Fecha then runs outside the save.
            if (!fechou) r = fc::Fecha(DMServer->Conexao(), f);
        } catch (const fc::ERecusa& e) {
            // A refusal by the closing's own rules is shown in its own words, without the error
            // text used for other failures below.
            BringApplicationToFront();
            ShowMessage(e.message());
            desfeito();
            return false;
        } catch (const EAbort&) {
            // An abort is silent by convention, so the state is put right and no message appears.
            desfeito();
            return false;
        } catch (const EKorva& e) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\rO Cupom não foi fechado: nada foi gravado e ele continua aberto.\rErro : ")
                        + ErroBanco::ParaUsuario(e) + erros.Toma());
            desfeito();
            return false;
        }
    }
    // From here on the closing stands, and nothing below may report it as failed.
    bTela_Sofreu_Alteracoes = true;
    // The listed products had no stock movement, yet the receipt is closed; the operator gets one
    // message for each of them.
    for (int p : r.semEstoque) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rO Estoque do ID :") + QString::number(p)
                    + (ModoVenda() ? QStringLiteral(" , não foi baixado.") : QStringLiteral(" , não foi acrescentado.")));
    }
    // Must come before the printing and the success panel, so that the form shows the closed
    // receipt as stored, with its editing locked.
    recarregaCupom(idCupom, data);

    // 16. Printing, after the commit: a failure undoes nothing.
    if (!bImpressoraConfigurada) {
        ShowMessage(ComOndeSeDefine(QStringLiteral("Impressora Termica não selecionada para impressão."),
                                    QStringLiteral("ac_config_parametros_locais"), QStringLiteral("Defina")));
    } else {
        Mensagem m(QStringLiteral("Aguarde... iniciando processo de impressão do cupom."), QStringLiteral("Criando Arquivo texto..."));
        try {
            // The model only changes the text of the progress window; any other model keeps the
            // first text, and the print call is the same for all.
            if (ModeloImpressora == QLatin1String("1")) m.linha(QStringLiteral("Criando Arquivo... Impressora MP-20"));
            else if (ModeloImpressora == QLatin1String("2")) m.linha(QStringLiteral("Criando Arquivo... Impressora MP-2500"));
            else if (ModeloImpressora == QLatin1String("3")) m.linha(QStringLiteral("Criando Arquivo... Impressora DR-700"));
            bool ok = EnviarCupomParaTermica(1);
            // The second copy needs a successful first one, so a printer that failed is not tried
            // twice.
            if (ok && bDuasViasNaoFiscal) {
                Clock::Pausa(1000);
                BringApplicationToFront();
                ok = EnviarCupomParaTermica(2);
            }
            if (ok) {
                m.linha(QStringLiteral("Impressão OK..."));
                Clock::Pausa(1000);
            }
        } catch (const EKorva& e) {
            // The error is reported and the method goes on to the label and the success panel,
            // since the receipt is already closed.
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\rErro no processo de Impressão termica selecionada.\rErro :") + e.message());
        }
    }
    // 20.
    BringApplicationToFront();
    if (ConfigGerais::Texto(QStringLiteral("IMPRIMIR_ETIQUETA_NFCUPOM")).trimmed() == QLatin1String("S"))
        ImprimirEtiquetaCliente(idCliente);
    // 21-22.
    painelSucesso(QStringLiteral("CUPOM GRAVADO E FECHADO COM SUCESSO !!!"));
    LiberarMemoria();
    return true;
}

// This is how the closing joins the save: the hook is set only while ValidarCupom is saving, and
// other saves find it empty and do nothing more. An exception from the closing is not caught here,
// so it reaches the save and makes it fail too.
bool TfNFCupom::GravaDependentes()
{
    if (fechamentoNoSalvar_) fechamentoNoSalvar_();
    return true;
}

// Brings the list, the record, the items, the locks and the totals back to what is stored. The
// order counts: the record and items are loaded before the tabs, buttons and subtotal that depend
// on them.
void TfNFCupom::recarregaCupom(int idCupom, const QDate& data)
{
    TClientDataSet& ds = cupomFechamento();
    // Pending edits are dropped here, so a caller that wants to keep them must not call this
    // method.
    if (cupomEmEdicao(ds)) ds.Cancel();
    // The list is narrowed to the receipt's own day, whatever period it showed before; the receipt
    // is then looked up in it.
    listaPeriodo(data, data);
    lista_Localiza(idCupom);
    DMClient->SelecionaCupomID(idCupom);
    DMClient->SelecionaCupomItem(idCupom, DMClient->UsarDescr_Longa_Cupom);
    travaEdicao();
    abasDoModo(ModoVenda());
    AtualizarBotoesCupom();
    SubTotalizaCupomAtual();
    SelecionarDadosPagto_CupomAtual();
}

void TfNFCupom::lista_Localiza(int idCupom)
{
    TClientDataSet& l = *DMClient->cdsCupomRel;
    // The result is ignored on purpose: a receipt absent from the list is still loaded by its ID
    // afterwards.
    if (l.Active()) l.Locate(QStringLiteral("IDCUPOM"), idCupom);
}

// EnviarCupomParaTermica and ImprimirEtiquetaCliente: uNFCupomImpressao.cpp.

// ====================================================================== reopening

void TfNFCupom::sbReabrirCupomClick()
{
    TClientDataSet& ds = cupomFechamento();
    if (!ds.Active() || ds.IsEmpty()) return;
    // A receipt whose note was cancelled is reopened too (its sale did not happen): the
    // password declined right after the cancellation leaves it for this button.
    if (!SenhaMasterConfirmada(this)) return;
    // The outcome needs no handling here, since DesvalidarCupom shows its own messages and reloads
    // the form when needed.
    DesvalidarCupom();
}

bool TfNFCupom::DesvalidarCupom()
{
    // Reopens a closed receipt: refusals first, then the unit in fc::Reabre, then the reload. True
    // means this station reopened it; false covers an open receipt, a refusal, a failure and one
    // reopened elsewhere.
    TClientDataSet& ds = cupomFechamento();
    const int idCupom = ds.FieldByName(QStringLiteral("IDCUPOM")).AsInteger();
    const QDate data = ds.FieldByName(QStringLiteral("DATA")).AsDate();
    // Open already: nothing to do.
    if (textoDe(ds, "VALIDADO").trimmed() != QLatin1String("S")) return false;
    // Every refusal before anything is written.
    const bool automatico = ConfigGerais::Texto(QStringLiteral("UTILIZA_CAIXA_TESOURARIA")).trimmed() == QLatin1String("N");
    // Refusals and database errors meet in this one text, and an empty text means the reopening
    // may go on. An error while checking therefore stops it just as a refusal does.
    QString motivo;
    try {
        motivo = fc::MotivoRecusaReabertura(DMServer->Conexao(), idCupom, DMClient->idEmpresa_DM, IDUsuario, automatico);
    } catch (const EKorva& e) {
        motivo = ErroBanco::ParaUsuario(e);
    }
    if (!motivo.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(motivo);
        return false;
    }
    fc::Reabertura r;
    r.idCupom = idCupom;
    r.idEmpresa = DMClient->idEmpresa_DM;
    r.idUsuario = IDUsuario;
    r.agora = Clock::Now();
    r.audita = auditoria(IDUsuario);
    // The audit table and text are taken from the record while it still shows the closed receipt;
    // the reload below would replace that content.
    r.tabelaAuditoria = TabelaLog(ds);
    r.textoAuditoria = TextoLogExclusao(ds);
    fc::ResultadoReabertura res;
    // Kept outside the block so that the message about the other station appears after the
    // progress window has closed.
    bool abertoFora = false;
    {
        Mensagem m(QStringLiteral("Aguarde... iniciando processo de retorno ao estoque."), QStringLiteral("executando..."));
        Clock::Pausa(1000);
        try {
            res = fc::Reabre(DMServer->Conexao(), r);
        } catch (const EAbort&) {
            return false;
        } catch (const EKorva& e) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\rO Cupom não foi reaberto: nada foi alterado.\rErro : ") + ErroBanco::ParaUsuario(e));
            return false;
        }
        // Reabre can end without an error and still have reopened nothing, so res.reaberto has to
        // be checked as well as the exceptions.
        abertoFora = !res.reaberto;
        if (!abertoFora) m.linha(QStringLiteral("Aguarde... atualizando tela."));
    }
    if (abertoFora) {
        // Reopened at another station since this one read it: nothing was written here.
        BringApplicationToFront();
        ShowMessage(TomaRegistro::TextoRegistroAlterado());
        recarregaCupom(idCupom, data);
        return false;
    }
    bTela_Sofreu_Alteracoes = true;
    // These products did not get their quantity back in stock, but the reopening stands.
    for (int p : res.semEstoque) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... o Estoque do ID :") + QString::number(p) + QStringLiteral(" , não foi somado."));
    }
    recarregaCupom(idCupom, data);
    // The list also totals receipts not yet closed, and this one has just moved into that group.
    TotalizarListaCupons();
    BringApplicationToFront();
    painelSucesso(QStringLiteral("CUPOM RE-ABERTO COM SUCESSO !!!"));
    LiberarMemoria();
    return true;
}

// ====================================================================== exchange credit

void TfNFCupom::Funcao_da_Troca_Devolucao()
{
    // Works out how much of the customer's exchange credit this sale may use and stores it in
    // TOTALTROCA. The amount is bounded by what was typed, by the credit and by the sale's net
    // value.
    TClientDataSet& ds = cupomFechamento();
    if (!ModoVenda() || !cupomEmEdicao(ds)) return;
    // The amount typed must reach the record first, because TOTALTROCA is read from there below.
    UpdateRecordOf(this, &ds);
    // The label is created on first use and kept for later calls; pnlDados, as its parent, deletes
    // it.
    if (!labelDescricaoFornecedor) {
        labelDescricaoFornecedor = new QLabel(pnlDados);
        labelDescricaoFornecedor->setObjectName(QStringLiteral("labelDescricaoFornecedor"));
        labelDescricaoFornecedor->setStyleSheet(QStringLiteral("color: #b8860b; font-weight: bold;"));
        if (auto* l = qobject_cast<QFormLayout*>(pnlDados->layout())) l->addRow(labelDescricaoFornecedor);
    }
    // 1-2.
    const int cliente = ds.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    const Money credito = DMClient2->TotalTrocaCliente(cliente, DMClient->idEmpresa_DM).roundedHalfUp(2);
    labelDescricaoFornecedor->setText(QStringLiteral(">>>> SALDO DE TROCAS/DEVOLUÇÕES EM HAVER : ")
                                      + FormatCurr(QStringLiteral("R$ #,##0.00"), credito) + QStringLiteral(" <<<"));
    TField& troca = ds.FieldByName(QStringLiteral("TOTALTROCA"));
    // 3.
    if (credito <= Money()) {
        // Without credit, an amount left from an earlier customer or typing is cleared, and the
        // edit is locked so that none can be entered.
        troca.SetAsMoney(Money());
        vValorTrocaUsar = Money();
        edtTotalTroca->setReadOnly(true);
        SubTotalizaCupomAtual();
        return;
    }
    // Undoes the lock that an earlier customer without credit may have left on the edit.
    edtTotalTroca->setReadOnly(false);
    // 4.
    Money limite = troca.AsMoney().roundedHalfUp(2);
    // An excess is reported and cut down instead of refused: 80.00 typed against a credit of 50.00
    // goes on as 50.00.
    if (limite > credito) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rO valor digitado na Troca/Devolução não pode ser maior que o Saldo em Haver!!!"));
        limite = credito;
    }
    // 5-6. The credit never pays the whole sale: one cent is left for the payment step.
    const Money liquido = (dinheiroDe(ds, "TOTALBRUTO") + dinheiroDe(ds, "ACRESCIMO") + dinheiroDe(ds, "ACRESCIMO_NO_ITEM")
                           - (dinheiroDe(ds, "DESCONTO") + dinheiroDe(ds, "DESCONTO_NO_ITEM")))
                              .roundedHalfUp(2);
    // The comparison is strict, so a credit equal to the sale falls to the last branch. With a net
    // value of 100.00, a limit of 30.00 is used whole, while a limit of 100.00 or 150.00 gives
    // 99.99. A net value of zero uses no credit.
    if (liquido > limite) vValorTrocaUsar = limite;
    else if (liquido.isZero()) vValorTrocaUsar = Money();
    else vValorTrocaUsar = (liquido - Money::parse(QStringLiteral("0.01"))).roundedHalfUp(2);
    // 7.
    troca.SetAsMoney(vValorTrocaUsar);
    // Runs after TOTALTROCA has been set, so that the subtotal is worked out with the new credit
    // in the record.
    SubTotalizaCupomAtual();
}
