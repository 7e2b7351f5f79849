// The invoice form's closing side: "Fechar Nota" validates the note and books its stock,
// costs, payables and purchase order; "Reabrir Nota" undoes them behind the supervisor
// password; the "Faturas / Contas a Pagar" tab pays one of the note's payables and saves
// edited due dates. Everything is asked and checked first; the writes then run in one unit.
#include "fiscal/uNotaFiscal.h"
#include "data/ErroBanco.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/ConfiguracoesGerais.h"
#include "data/ErrosDaUnidade.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "formparts/DialogosFinanceiros.h"
#include "formparts/DialogosVendas.h"
#include "fiscal/NotaFiscalCampos.h"
#include "fiscal/NotaFiscalFechamento.h"
#include "fiscal/uNotaFiscal_QtdParcelasFatura.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "shell/base/DBControls.h"
#include "shell/ProgressGuard.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uSenhaMaster.h"

namespace fe = NotaFiscalFechamento;

namespace nf_fechamento {

namespace aj = NotaFiscalAjustes;
using nf_opcoes::editando;
using nf_opcoes::texto;
using nf_opcoes::valor;

// Both accessors dereference the global data modules at each call, so the helpers here and the
// form work on the same current row. Moving or reloading the dataset elsewhere changes what the
// next read returns.
TClientDataSet& notaFechamento() { return *DMClient->cdsNotaFiscal; }
TClientDataSet& contasDaNota() { return *DMClient2->cdsLancamento_A_Pagar; }

void aviso(const QString& t) { Dialogs().ShowMessage(t); }

// The modal message window of the closing and reopening.
void painel(const QString& t, const QString& modulo = QStringLiteral("Modulo - NOTA FISCAL"))
{
    // The application is raised first, so that the modal panel does not wait behind another
    // program's window.
    BringApplicationToFront();
    Dialogs().MessagePanel(t, QStringLiteral("Korva"), modulo, 0xFFFFFF);
}

// The progress window of a step, closed on every path.
struct Progresso {
    // The title is also the key by which the window is closed, so the object keeps its own copy
    // for the destructor. The arguments come text first and title second, the reverse of
    // ProgressShown.
    Progresso(const QString& texto, const QString& t) : titulo(t) { Dialogs().ProgressShown(titulo, texto); }
    ~Progresso() { Dialogs().ProgressClosed(titulo); }
    QString titulo;
};

struct Cfop {
    QString movEstoque, ativoImob;
};
// Selects the CFOP in the shared cdsCFOP and returns its two flags as trimmed copies, so a later
// selection there cannot change an answer already taken.
Cfop cfopDaNota(const QString& id)
{
    Cfop c;
    DMClient->SelecionaCFOP(id);
    c.movEstoque = texto(*DMClient->cdsCFOP, "MOV_ESTOQUE").trimmed();
    c.ativoImob = texto(*DMClient->cdsCFOP, "CFOP_CREDITO_ATIVO_IMOB").trimmed();
    return c;
}

// The note and its items as the closing and reopening read them.
fe::TNota lerNota(bool entrada, int idUsuario)
{
    // The header comes from the row loaded in cdsNotaFiscal, while the items are selected again by
    // the note's id. The closing therefore stores pending header edits before it calls this. The
    // call also moves cdsEmpresa and cdsNotaFiscalItem.
    TClientDataSet& n = notaFechamento();
    fe::TNota r;
    r.id = texto(n, "ID").toInt();
    r.idEmpresa = DMClient->idEmpresa_DM;
    r.idUsuario = idUsuario;
    r.idFornecedor = texto(n, "ID_FORNECEDOR").toInt();
    r.idPedido = texto(n, "ID_PEDIDO").toInt();
    r.entrada = entrada;
    r.numero = texto(n, "NUMERO");
    r.serie = texto(n, "SERIE");
    r.cfop = texto(n, "ID_CFOP").trimmed();
    // This field is read directly, so the dataset must be open and hold a row; otherwise the date
    // stays a null QDate.
    r.emissao = n.Active() && !n.IsEmpty() ? n.FieldByName(QStringLiteral("DATA_EMISSAO")).AsDate() : QDate();
    r.taxaDesconto = valor(n, "TAXA_DESCONTO");
    r.taxaAcrescimo = valor(n, "TAXA_ACRESCIMO");
    r.custo.totalProdutos = valor(n, "VALOR_TOTAL_PRODUTOS");
    r.custo.frete = valor(n, "VALOR_FRETE");
    r.custo.desconto = valor(n, "VALOR_DESCONTO");
    r.custo.seguro = valor(n, "VALOR_SEGURO");
    r.custo.outras = valor(n, "OUTRAS_DESPESAS_ACESSORIAS");
    r.custo.totalNota = valor(n, "VALOR_TOTAL_NOTA");
    r.custo.icmsSt = valor(n, "VALOR_ICMS_ST");
    DMClient->SelecionaEmpresa(DMClient->idEmpresa_DM);
    // ICMS is credited only when the note says "N" for the Simples regime and the company's own
    // regime is not "S". A note with "N" in a company of type "S" gives false, and so does a blank
    // REGIME_SIMPLES. The company is selected just above because its row is read here.
    r.custo.creditaICMS = texto(n, "REGIME_SIMPLES").trimmed() == QLatin1String("N")
                          && texto(*DMClient->cdsEmpresa, "TIPO_REGIME").trimmed() != QLatin1String("S");
    DMClient->SelecionaNotaFiscalItens(r.id);
    TClientDataSet& it = *DMClient->cdsNotaFiscalItem;
    if (it.Active())
        for (it.First(); !it.Eof(); it.Next()) {
            // Each item is copied into a plain structure, so the closing and reopening units do
            // not depend on where the dataset's cursor stands. The loop itself leaves it past the
            // last row.
            aj::TCustoItem i;
            i.id = texto(it, "ID").toInt();
            i.idProduto = texto(it, "ID_PRODUTO").toInt();
            i.unitario = valor(it, "VALOR_UNITARIO");
            i.quantidade = valor(it, "QUANTIDADE");
            i.valorDesconto = valor(it, "VALOR_DESCONTO");
            i.valorTotal = valor(it, "VALOR_TOTAL");
            i.taxaIPI = valor(it, "TAXA_IPI");
            i.taxaICMS = valor(it, "TAXA_ICMS");
            i.reducao = valor(it, "RED_BASE_CALC_ICMS");
            i.cst = texto(it, "CST").trimmed();
            i.cfop = texto(it, "ID_CFOP").trimmed();
            r.itens << i;
        }
    return r;
}

void mostraAvisos(const QStringList& avisos)
{
    // The callers run this after their progress window is gone and the unit has succeeded, one
    // message per warning.
    for (const QString& a : avisos) aviso(a);
}

// Every field of the note as "NAME:value | ", for the audit row.
QString textoAuditoria(TClientDataSet& ds)
{
    QString t;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        TField& f = ds.Fields(i);
        // The separator follows the last field too: ID 7 and SERIE 1 give "ID:7 | SERIE:1 | ".
        t += f.FieldName() + QLatin1Char(':') + f.AsString() + QStringLiteral(" | ");
    }
    return t;
}

}  // namespace nf_fechamento

namespace nff = nf_fechamento;

// ====================================================================== closing

void TfNotaFiscal::sbFecharNotaClick()
{
    TClientDataSet& n = nff::notaFechamento();
    // 1.
    if (nff::texto(n, "STATUS_NOTA").trimmed() == QLatin1String("V")) {
        nff::aviso(QStringLiteral("Atenção... \rNota validada, não pode ser alterado."));
        return;
    }
    const bool entrada = !Saida();
    // 2.
    bool refazerCusto = true;
    // Only an incoming note is asked. For an outgoing one the flag goes into the rules as true.
    if (entrada)
        refazerCusto = nf_opcoes::sim(
            QStringLiteral("                      >>> Atenção <<<                \r                     \" Preço de Custo \"    "
                           "          \rDeseja refazer o preço de custo dos produtos da nota?"));
    // 3.
    {
        // The inner block ends the progress window before any dialog opens. ValidarCabecalho
        // returns nothing, so a refusal can stop the closing only by an exception, and the guard
        // is destroyed on that way out too.
        TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Validando dados..."), this);
        Clock::Pausa(200);
        ValidarCabecalho();
    }
    // Pending header edits are stored by the form's save first.
    if (nff::editando(n)) {
        ac_salvarExecute();
        // The save gives no result to test: a header still in edit state afterwards means it did
        // not go through, and the closing stops before reading the note.
        if (nff::editando(nff::notaFechamento())) return;  // the save said why
    }
    fe::TFechamento f;
    f.nota = nff::lerNota(entrada, IDUsuario);
    // The time is taken once, before the payment and instalment dialogs, so however long the
    // operator takes in them the unit works with this one moment.
    f.agora = Clock::Now();
    f.antesDasContas = aposCustosFechamento;
    const nff::Cfop cfop = nff::cfopDaNota(f.nota.cfop);
    f.regras.movimentaEstoque = cfop.movEstoque == QLatin1String("S");
    f.regras.ativoImobilizado = cfop.ativoImob == QLatin1String("S");
    f.regras.devolucao = f.nota.cfop == ConfigGerais::Texto(QStringLiteral("CFOPDEVOLUCAO")).trimmed();
    f.regras.refazerCusto = refazerCusto;

    // 4. The payment step of an incoming note, collected only.
    if (entrada) {
        DMClient->SelecionaNotaFiscaPagamento(f.nota.id);
        DialogoVenda<IPagamentoNotaEntrada> pagamento = DialogosVendas::Cria<IPagamentoNotaEntrada>(
            DialogosVendas::kPagamentoNotaEntrada, QStringLiteral("Efetua Pagamento para Finalizar a Compra"), this);
        // No dialog means no payment data, so the closing ends here with nothing of the unit
        // written.
        if (!pagamento) return;
        // The dialog receives the total in cents, halves rounded up: 100.125 becomes 100.13.
        pagamento.dados->DefineNota(f.nota.id, f.nota.custo.totalNota.roundedHalfUp(2));
        Dialogs().ShowModal(pagamento.janela.get());
        // Leaving the dialog without concluding it gives up the closing. Only a header saved above
        // has been stored by then.
        if (!pagamento.dados->Concluido()) return;
        // The lines are copied out because the dialog object ends with this block, while the unit
        // runs later.
        for (const auto& l : pagamento.dados->Linhas()) f.pagamentos << fe::TLinhaPagamento{l.idTipo, l.valor};
    }

    // 11 (asked first). The payables of an incoming note: their count and plan account.
    if (entrada && !f.regras.devolucao) {
        f.separarPorPlano = ConfigGerais::Texto(QStringLiteral("SEPRAR_VENCTO_TPRODUTO")).trimmed() == QLatin1String("S");
        // The instalments are asked for when part of the note remains to be financed, and also
        // whenever the split by plan account is on, even if the payments left nothing over. A
        // return note never reaches this question.
        if (f.separarPorPlano || fe::ValorAFinanciar(f.pagamentos) > Money()) {
            TfNotaFiscal_QtdParcelasFatura quantidade(this);
            Dialogs().ShowModal(&quantidade);
            if (!quantidade.bConfirmado) return;
            f.parcelas = quantidade.Quantidade();
            // A confirmed window may still hold zero or less; the payables need at least one
            // instalment, so the closing stops.
            if (f.parcelas <= 0) {
                nff::aviso(QStringLiteral("Atenção...\rQuantidade de parcelas inválida."));
                return;
            }
            if (ConfigGerais::Texto(QStringLiteral("UTILIZAR_PLANO_CONTA_FORNEC")).trimmed() == QLatin1String("S")) {
                f.idPlanoConta = DMClient->RetornaIDPLanoContasFornecedor(f.nota.idFornecedor);
            } else {
                // Without the supplier setting, the payables go to the fixed plan account, and an
                // id of zero or less ends the closing before the unit starts.
                f.idPlanoConta = DMClient->RetornaIDFixoPlanoConta_Conta_Pagar();
                if (f.idPlanoConta <= 0) return;  // it said why
            }
        }
    }

    // 5.
    if (f.nota.cfop == QLatin1String("6.912") || f.nota.cfop == QLatin1String("5.914"))
        nff::painel(QStringLiteral("A CFOP (6.912 ou 5.914) não ira movimentar o Estoque !!!"), QStringLiteral("Modulo - Nota Fiscal"));

    // 6-12. One unit.
    fe::TResultado r;
    {
        // The window lives in its own block, so it is closed before the warnings and the final
        // panel appear.
        nff::Progresso p(QStringLiteral("Aguarde... Iniciando processo de atualizar estoque."), QStringLiteral("Executando..."));
        Clock::Pausa(300);
        // Declared outside the try so that the handler can still take its text and add it to the
        // message when Fecha throws.
        TErrosDaUnidade erros;
        try {
            r = fe::Fecha(f);
        } catch (const fe::ERecusa& e) {
            // A refusal shows its reason and leaves the form as it stands. Any other failure,
            // handled below, also reloads the note so that the screen shows what is stored.
            nff::aviso(e.mensagem);
            return;
        } catch (const std::exception& e) {
            BringApplicationToFront();
            nff::aviso(QStringLiteral("Atenção... A nota não foi fechada; nada foi gravado.\r") + ErroBanco::ParaUsuario(e)
                       + erros.Toma());
            carregaNota(f.nota.id);
            return;
        }
    }
    nff::mostraAvisos(r.avisos);
    // The id and issue date come from the copy in f, not from the dataset, which this call
    // reloads.
    atualizaListaENota(f.nota.id, f.nota.emissao);
    // 13.
    nff::painel(QStringLiteral("NOTA FISCAL GRAVADA E FECHADA COM SUCESSO !!!"));
}

// ====================================================================== reopening

void TfNotaFiscal::sbReabrirNotaClick() { ReabreNota(); }

// A note whose NF-e was cancelled is reopened too: the password declined right after the
// cancellation leaves its stock and payables for this button.
void TfNotaFiscal::ReabreNota()
{
    TClientDataSet& n = nff::notaFechamento();
    const QString situacao = nff::texto(n, "NFE_SITUACAO").trimmed();
    // A note that is not closed has nothing to undo, so the method leaves without a message.
    if (nff::texto(n, "STATUS_NOTA").trimmed() != QLatin1String("V")) return;
    fe::TReabertura rb;
    rb.nota = nff::lerNota(!Saida(), IDUsuario);
    // An empty reason means the note may be reopened. The question comes before the password, so
    // that nobody types it for a note that would be refused anyway.
    const QString motivo = fe::MotivoRecusaReabertura(rb.nota, situacao);
    if (!motivo.isEmpty()) {
        nff::aviso(motivo);
        return;
    }
    // 2.
    if (!SenhaMasterConfirmada(this)) return;
    // 3.
    const nff::Cfop cfop = nff::cfopDaNota(rb.nota.cfop);
    // The closing's own rule: only a CFOP marked "S" moved the stock, so only then is it given back.
    rb.movimentaEstoque = cfop.movEstoque == QLatin1String("S");
    if (!rb.movimentaEstoque)
        nff::painel(QStringLiteral("A CFOP ") + rb.nota.cfop + QStringLiteral(" não ira movimentar o Estoque !!!"),
               QStringLiteral("Modulo - Nota Fiscal"));
    rb.agora = Clock::Now();
    // The audit text is built before the unit runs, while the dataset still holds the note as it
    // was when closed.
    rb.textoAuditoria = nff::textoAuditoria(n);
    // The first three characters of the dataset's name are dropped and at most thirty kept:
    // "cdsNotaFiscal" gives "NotaFiscal".
    rb.tabelaAuditoria = n.Name().mid(3).left(30);

    fe::TResultado r;
    {
        nff::Progresso p(QStringLiteral("Aguarde... iniciando processo de retorno ao estoque."), QStringLiteral("executando..."));
        Clock::Pausa(400);
        try {
            r = fe::Reabre(rb);
        } catch (const fe::ERecusa& e) {
            // Reopened at another station, or refused as it now is: why, and the note as stored.
            if (!e.mensagem.isEmpty()) nff::aviso(e.mensagem);
            // Unlike a refused closing, a refused reopening reloads the note, since its stored
            // state may differ from the one on screen.
            carregaNota(rb.nota.id);
            return;
        } catch (const std::exception& e) {
            BringApplicationToFront();
            nff::aviso(QStringLiteral("Atenção... A nota não foi reaberta; nada foi alterado.\r") + ErroBanco::ParaUsuario(e));
            carregaNota(rb.nota.id);
            return;
        }
    }
    nff::mostraAvisos(r.avisos);
    // 8.
    {
        nff::Progresso p(QStringLiteral("Aguarde... Atualizando tela."), QStringLiteral("Executando..."));
        atualizaListaENota(rb.nota.id, rb.nota.emissao);
    }
    // 10.
    nff::painel(QStringLiteral("NOTA FISCAL RE-ABERTA COM SUCESSO !!!"));
    // These lines follow the reload, so they have the last word on whether the three controls are
    // enabled for the reopened note.
    tshCadastroExtra->setEnabled(true);
    PanelDados->setEnabled(true);
    tshInseirItens->setEnabled(true);
}

// The note list of the note's emission date, on the note, and the note reloaded.
void TfNotaFiscal::atualizaListaENota(int id, const QDate& emissao)
{
    // The issue date is both the start and the end of the period, so the list covers that single
    // day. The last search's filters are kept; when there are none, a condition on the current
    // company replaces them.
    listaNotas(emissao, emissao,
               filtrosUltimaPesquisa_.sql.isEmpty() ? NotaFiscalRotinas::CondicaoFiltros({0, QString(), DMClient->idEmpresa_DM})
                                                    : filtrosUltimaPesquisa_,
               true);
    DMClient->cdsNotaFiscalRel_Resumido->Locate(QStringLiteral("ID"), id);
    // The note is loaded by its id, not from the list's position, so it appears even when the
    // filters leave it out of the list.
    carregaNota(id);
}

// ====================================================================== payables tab

void TfNotaFiscal::montaFaturas()
{
    // The row of edits is inserted above what the tab already holds, which needs a box layout.
    // With any other layout the method leaves without creating the controls.
    auto* hist = qobject_cast<QBoxLayout*>(tshHistorio->layout());
    if (!hist) return;
    auto* topo = new QGridLayout;
    TClientDataSet* p = DMClient2->cdsLancamento_A_Pagar;
    // The edits are bound to the payables dataset and follow its current row. What is typed stays
    // in the dataset until "Salvar Alterações" applies it.
    JvDBDateEditVencimento = new TDBEdit(p, QStringLiteral("DT_VENCIMENTO"), tshHistorio);
    JvDBDateEditVencimento->setObjectName(QStringLiteral("JvDBDateEditVencimento"));
    DBEdtValorVencimento = new TDBEdit(p, QStringLiteral("VALOR"), tshHistorio);
    DBEdtValorVencimento->setObjectName(QStringLiteral("DBEdtValorVencimento"));
    DBEdtNumeroDocumento = new TDBEdit(p, QStringLiteral("NUM_DOCUMENTO"), tshHistorio);
    DBEdtNumeroDocumento->setObjectName(QStringLiteral("DBEdtNumeroDocumento"));
    dblTipoDeDocumento = new TDBEdit(p, QStringLiteral("ID_TIPO_DOCUMENTO"), tshHistorio);
    dblTipoDeDocumento->setObjectName(QStringLiteral("dblTipoDeDocumento"));
    // One counter places everything: the four edits take columns 0 to 3 under their labels, the
    // buttons 4 and 5, and the stretch goes to column 6 to keep them all at the left.
    int col = 0;
    for (auto [rotulo, w] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Vencimento", JvDBDateEditVencimento},
             {"Valor", DBEdtValorVencimento},
             {"Nº Documento", DBEdtNumeroDocumento},
             {"Tipo de Documento", dblTipoDeDocumento}}) {
        topo->addWidget(new QLabel(QString::fromUtf8(rotulo), tshHistorio), 0, col);
        topo->addWidget(w, 1, col++);
    }
    sbPagarContasAPagar = new QPushButton(QStringLiteral("&Pagar / Baixar"), tshHistorio);
    sbPagarContasAPagar->setObjectName(QStringLiteral("sbPagarContasAPagar"));
    sbSalvarAlteacaoVencimentos = new QPushButton(QStringLiteral("Salvar Alterações"), tshHistorio);
    sbSalvarAlteacaoVencimentos->setObjectName(QStringLiteral("sbSalvarAlteacaoVencimentos"));
    topo->addWidget(sbPagarContasAPagar, 1, col++);
    topo->addWidget(sbSalvarAlteacaoVencimentos, 1, col++);
    topo->setColumnStretch(col, 1);
    hist->insertLayout(0, topo);
    connect(sbPagarContasAPagar, &QPushButton::clicked, this, [this] { RunHandler([this] { sbPagarContasAPagarClick(); }); });
    connect(sbSalvarAlteacaoVencimentos, &QPushButton::clicked, this,
            [this] { RunHandler([this] { sbSalvarAlteacaoVencimentosClick(); }); });
}

void TfNotaFiscal::sbPagarContasAPagarClick()
{
    TClientDataSet& p = nff::contasDaNota();
    if (!p.Active() || p.IsEmpty()) {
        nff::aviso(QStringLiteral("Atenção...\rNenhum Registro para ser Pago / Baixado."));
        return;
    }
    // The balance is rounded to cents before the test, so a remainder of 0.004 counts as settled.
    const Money saldo = nff::valor(p, "xSaldo").roundedHalfUp(2);
    if (saldo <= Money()) {
        nff::aviso(QStringLiteral("Atenção...\rLançamento já Saldado, não pode ser mais pago."));
        return;
    }
    if (DMClient->RetornaIDFixoPlanoConta_Conta_Pagar() <= 0) return;  // it said why
    // The id is kept now because the reload after the payment moves the dataset, and it is needed
    // to find this payable again.
    const int id = nff::texto(p, "ID").toInt();
    auto baixa = DialogosFinanceiros::Cria<IBaixaPagar>(DialogosFinanceiros::kBaixaPagar,
                                                         QStringLiteral("Pagar / Baixar - Contas à Pagar"), this);
    if (!baixa) return;
    baixa->bPagar_Baixar = true;
    baixa->bInserir = true;
    baixa.dados->DefineLancamento(id, nff::texto(p, "ID_FORNECEDOR").toInt(), p.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate());
    baixa.dados->DefineSaldo(FormatCurr(QStringLiteral("0.00"), saldo));
    Dialogs().ShowModal(baixa.janela.get());
    // Without confirmation the list is not read again, and the current payable stays where it was.
    if (!baixa->bConfirmar) return;
    TClientDataSet& n = nff::notaFechamento();
    // The note's payables are read again so the paid one shows its new balance, then the cursor
    // returns to it and its payments are loaded by the same id. Locating must follow the reload,
    // which does not keep the position.
    DMClient2->SelecionarLancamento_Pagar_Notas(nff::texto(n, "NUMERO"), nff::texto(n, "SERIE"), nff::texto(n, "ID_FORNECEDOR").toInt(),
                                                DMClient->idEmpresa_DM);
    nff::contasDaNota().Locate(QStringLiteral("ID"), id);
    DMClient2->SelecionarLancamento_Pagar_Notas_PG(id);
    BringApplicationToFront();
    nff::aviso(QStringLiteral("Registro Pago / Baixado com sucesso."));
}

void TfNotaFiscal::sbSalvarAlteacaoVencimentosClick()
{
    TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Salvar Contas à Pagar..."), this);
    Clock::Pausa(200);
    TClientDataSet& p = nff::contasDaNota();
    try {
        // A row still being edited must be posted first, or its last typed value would not be
        // among the changes applied next. The button saves every pending change of the dataset,
        // not just the current row.
        if (p.State() == TDataSetState::dsEdit || p.State() == TDataSetState::dsInsert) p.Post();
        // No error is tolerated: a count other than zero is turned into an exception, so that both
        // kinds of failure end in the same message below.
        if (p.HasChanges() && p.ApplyUpdates(0) != 0) throw EKorva(QStringLiteral("as alterações não foram gravadas."));
    } catch (const std::exception& e) {
        nff::aviso(QStringLiteral("Erro Salvar Alterações Vencimentos : ") + ErroBanco::ParaUsuario(e));
    }
}
