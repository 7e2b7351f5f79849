// The receipt form's "Contas à Receber" tab: the instalments a closed sale created, edited
// in place and settled through the settlement dialog.
#include "sales/uNFCupom.h"
#include "sales/ParcelasColunas.h"

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "formparts/DialogosFinanceiros.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "shell/ProgressGuard.h"
#include "shell/base/DBControls.h"
#include "shell/util/uFuncoes.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace nfcupom_parcelas {

// This dataset is shared through DMClient2, so its cursor is common to the grid, the edit boxes
// and the handlers below. Code that walks it by hand moves what the user sees as selected.
TClientDataSet& parcelas() { return *DMClient2->cdsLancamento_A_Receber; }

// A column missing from the dataset reads as zero instead of raising an error. A misspelt name
// here therefore shows up as a wrong amount, not as an exception.
Money campoDinheiro(TClientDataSet& ds, const char* nome)
{
    TField* f = ds.FindField(QString::fromLatin1(nome));
    return f ? f->AsMoney() : Money();
}

const QString kParcelaAlteradaEmOutraEstacao =
    QStringLiteral("a parcela foi alterada ou paga em outra estação depois de lida; ela é mostrada como está gravada agora. "
                   "Confira os valores e salve de novo.");

QString reaisParcela(Money m) { return QStringLiteral("R$ ") + FormatCurr(QStringLiteral("#,##0.00"), m); }

// Lets the database add up the instalments as stored, before pending edits are applied, giving the
// total the edits must preserve. An idCliente of 0 or less drops the client condition. A query
// that fails returns zero, which a positive sum of instalments will not match.
Money TotalGuardado(const QString& tipo, int numero, int idCliente)
{
    QSqlQuery q(DMServer->Conexao());
    // The sum travels as text into Money::parse, so no binary floating point touches it; coalesce
    // turns the null sum of no rows into 0.
    q.prepare(QStringLiteral("select cast(coalesce(sum(VALOR), 0) as varchar(30)) from LANCAMENTO_A_RECEBER where NUM_NOTA = ? "
                             "and TIPO_LANCAMENTO = ? and ID_EMPRESA = ?")
              + (idCliente > 0 ? QStringLiteral(" and ID_CLIENTE = ?") : QString()));
    QVariantList v{numero, tipo, DMClient->idEmpresa_DM};
    // Bound under the same test that appended the fourth placeholder, and last, because the values
    // are matched to the question marks by position.
    if (idCliente > 0) v << idCliente;
    for (const QVariant& x : v) q.addBindValue(x);
    return q.exec() && q.next() ? Money::parse(q.value(0).toString()) : Money();
}

// Walks all the rows once, adding every amount but checking the rules just on the modified ones.
// With three instalments of 100,00, raising one to 120,00 gives 320,00 and is refused; lowering
// another to 80,00 brings back 300,00 and passes. The cursor returns to its row on every way out,
// before a message appears.
bool ConfereParcelasAlteradas(TClientDataSet& r, const Money& guardado, const QString& documento)
{
    Money soma;
    const int marca = r.RecNo();
    for (r.First(); !r.Eof(); r.Next()) {
        const Money valor = campoDinheiro(r, "VALOR");
        soma += valor;
        if (r.UpdateStatus() != TUpdateStatus::usModified) continue;
        if (!DMClient->ConfereTipoDocumentoParcela(r.FieldByName(QStringLiteral("ID_TIPO_DOCUMENTO")).AsInteger(),
                                                   r.FieldByName(QStringLiteral("PARCELA")).AsInteger())) {
            r.SetRecNo(marca);
            return false;
        }
        const Money pago = campoDinheiro(r, "TOTAL_PAGO");
        // Equal to the paid amount is accepted: with 50,00 paid, 50,00 passes and 49,99 does not.
        // Zero is refused even when nothing was paid.
        if (valor < pago || valor <= Money()) {
            // The instalment refused is named, not the one the cursor goes back to.
            const int parcela = r.FieldByName(QStringLiteral("PARCELA")).AsInteger();
            r.SetRecNo(marca);
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\rO valor da parcela Nº %1 (%2) não pode ser menor que o valor já pago (%3).")
                            .arg(parcela)
                            .arg(reaisParcela(valor), reaisParcela(pago)));
            return false;
        }
    }
    r.SetRecNo(marca);
    // The comparison is exact, so a single cent of difference stops the save.
    if (soma != guardado) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rA soma das parcelas (%1) precisa continuar igual ao total a receber %2 (%3).\r"
                                   "Ajuste o valor das outras parcelas.")
                        .arg(reaisParcela(soma), documento, reaisParcela(guardado)));
        return false;
    }
    return true;
}

// The columns of the two grids, in their order, each time their list is loaded again.
void colunasParcelas(QTableView* grid)
{
    // The first list sets which columns appear and in what order, the second their captions. Field
    // names are the keys in both, so they must be spelled alike, "loockupTipoDocumento" included.
    MostraColunasDaGrade(
        grid,
        {QStringLiteral("DT_VENCIMENTO"), QStringLiteral("PARCELA"), QStringLiteral("PARCELA_DE"), QStringLiteral("VALOR"),
         QStringLiteral("NUM_DOCUMENTO"), QStringLiteral("loockupTipoDocumento"), QStringLiteral("DT_ULT_PAGTO"),
         QStringLiteral("TOTAL_PAGO"), QStringLiteral("QTD_PAGTOS"), QStringLiteral("xAntecipado"), QStringLiteral("xCheck")},
        {{"DT_VENCIMENTO", "Vencimento"}, {"PARCELA", "Parcela"}, {"PARCELA_DE", "De"}, {"VALOR", "Valor"},
         {"NUM_DOCUMENTO", "Nº Documento"}, {"loockupTipoDocumento", "Tipo Documento"}, {"DT_ULT_PAGTO", "Últ. Pagto"},
         {"TOTAL_PAGO", "Total Pago"}, {"QTD_PAGTOS", "Qtd. Pagtos"}, {"xAntecipado", "Antecipado"}, {"xCheck", "Gerar Boleto"}});
}
void colunasPagamentos(QTableView* grid)
{
    MostraColunasDaGrade(
        grid,
        {QStringLiteral("DT_PAGAMENTO"), QStringLiteral("PARCELA_PG"), QStringLiteral("VALOR"), QStringLiteral("TAXA_DESCONTO"),
         QStringLiteral("VALOR_DESCONTO"), QStringLiteral("TAXA_JUROS"), QStringLiteral("VALOR_JUROS"), QStringLiteral("TAXA_MULTA"),
         QStringLiteral("VALOR_MULTA"), QStringLiteral("lookupTipoPagamento")},
        {{"DT_PAGAMENTO", "Data Pagto"}, {"PARCELA_PG", "Parcela"}, {"VALOR", "Valor"}, {"TAXA_DESCONTO", "% Desc."}, {"VALOR_DESCONTO", "Desconto"},
         {"TAXA_JUROS", "% Juros"}, {"VALOR_JUROS", "Juros"}, {"TAXA_MULTA", "% Multa"}, {"VALOR_MULTA", "Multa"},
         {"lookupTipoPagamento", "Tipo Pagamento"}});
}

}  // namespace nfcupom_parcelas

using namespace nfcupom_parcelas;

// Builds the tab and then wires it. The three marking buttons connected at the end and the
// tshHistorio page are not created here, so they must exist before this call.
void TfNFCupom::montaAbaParcelas(QVBoxLayout* aba, QHBoxLayout* botoes)
{
    TClientDataSet* ds = &parcelas();
    sbPagarAReceber = new QPushButton(QStringLiteral("&Pagar / Baixar"), tshHistorio);
    sbPagarAReceber->setObjectName(QStringLiteral("sbPagarAReceber"));
    botoes->addWidget(sbPagarAReceber);
    btnGerarRemessa = new QPushButton(QStringLiteral("Gerar Remessa"), tshHistorio);
    btnGerarRemessa->setObjectName(QStringLiteral("btnGerarRemessa"));
    sbImprimirBoleto = new QPushButton(QStringLiteral("Imprimir Boleto"), tshHistorio);
    sbImprimirBoleto->setObjectName(QStringLiteral("sbImprimirBoleto"));
    for (QPushButton* b : {btnGerarRemessa, sbImprimirBoleto}) {
        b->setEnabled(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();

    auto* meio = new QHBoxLayout;
    GridVencimentos = new QTableView(tshHistorio);
    GridVencimentos->setObjectName(QStringLiteral("GridVencimentos"));
    GridVencimentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Typing into the grid is off, so amounts and dates change through the boxes beside it, which
    // are bound to the same dataset and follow the selected row.
    GridVencimentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridVencimentos->verticalHeader()->setDefaultSectionSize(22);
    BindGrid(GridVencimentos, ds);
    meio->addWidget(GridVencimentos, 3);

    gbAlterarLancamento = new QGroupBox(QStringLiteral("Alterar lançamento a receber selecionado"), tshHistorio);
    gbAlterarLancamento->setObjectName(QStringLiteral("gbAlterarLancamento"));
    auto* edita = new QFormLayout(gbAlterarLancamento);
    edita->addRow(QStringLiteral("Vencimento "), new TDBEdit(ds, QStringLiteral("DT_VENCIMENTO"), gbAlterarLancamento));
    edita->addRow(QStringLiteral("Nº Documento"), new TDBEdit(ds, QStringLiteral("NUM_DOCUMENTO"), gbAlterarLancamento));
    edita->addRow(QStringLiteral("Tipo do Documento"), new TDBEdit(ds, QStringLiteral("ID_TIPO_DOCUMENTO"), gbAlterarLancamento));
    edita->addRow(QStringLiteral("Valor Parcela"), new TDBEdit(ds, QStringLiteral("VALOR"), gbAlterarLancamento));
    sbSalvarAlteacaoVencimentos = new QPushButton(QStringLiteral("Salvar Alterações"), gbAlterarLancamento);
    sbSalvarAlteacaoVencimentos->setObjectName(QStringLiteral("sbSalvarAlteacaoVencimentos"));
    edita->addRow(sbSalvarAlteacaoVencimentos);
    meio->addWidget(gbAlterarLancamento, 1);
    aba->addLayout(meio, 3);

    GridPagamentosVenc = new QTableView(tshHistorio);
    GridPagamentosVenc->setObjectName(QStringLiteral("GridPagamentosVenc"));
    GridPagamentosVenc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BindGrid(GridPagamentosVenc, DMClient2->cdsLancamento_A_Receber_PG);
    for (QTableView* g : {GridVencimentos, GridPagamentosVenc}) {
        // The column layout is applied again after each model reset. Grid and function are
        // captured by value because the loop variables are gone by the time the signal fires.
        auto ajusta = g == GridVencimentos ? &colunasParcelas : &colunasPagamentos;
        connect(g->model(), &QAbstractItemModel::modelReset, this, [g, ajusta] { ajusta(g); });
    }
    aba->addWidget(GridPagamentosVenc, 1);

    auto liga = [this](QPushButton* b, void (TfNFCupom::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { RunHandler([this, h] { (this->*h)(); }); });
    };
    liga(sbSalvarAlteacaoVencimentos, &TfNFCupom::sbSalvarAlteacaoVencimentosClick);
    liga(sbPagarAReceber, &TfNFCupom::sbPagarAReceberClick);
    liga(btnGerarRemessa, &TfNFCupom::btnGerarRemessaClick);
    liga(sbImprimirBoleto, &TfNFCupom::sbImprimirBoletoClick);
    liga(bbMarcarTodos, &TfNFCupom::sbMarcarClick);
    liga(bbDesmarcarTodos, &TfNFCupom::sbDesmarcarClick);
    liga(bbInverterSelecao, &TfNFCupom::sbInverterClick);
    connect(GridVencimentos, &QTableView::clicked, this, [this](const QModelIndex& i) {
        RunHandler([this, i] { JvDBUltimGrid2CellClick(i.row(), i.column()); });
    });
}

// Loads the receipt's instalments, then the payments of the first one. With no instalment it asks
// for id -1, so the payments grid does not keep the lines of the receipt shown before. The result
// tells whether instalments were found.
bool TfNFCupom::carregaParcelasEPagamentos()
{
    const bool ha = DMClient2->SelecionarLancamento_Receber_Cupom(DBEditIDCupom->text().toInt(), DBEditIDCliente->text().toInt());
    TClientDataSet& r = parcelas();
    if (ha) r.First();
    DMClient2->SelecionarLancamento_Receber_Cupom_PG(ha && r.Active() && !r.IsEmpty() ? r.FieldByName(QStringLiteral("ID")).AsInteger() : -1,
                                                     DMClient->idEmpresa_DM);
    return ha;
}

// Saves in stages: permission, typed values into the dataset, rules and total, audit texts, then
// one transaction for the instalments and their audit rows. A failure puts the pending edits back
// so the user can correct them.
void TfNFCupom::sbSalvarAlteacaoVencimentosClick()
{
    TClientDataSet& r = parcelas();
    if (!r.Active()) return;
    if (!NivelAlterar) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rUsuário sem permissão para alterar os lançamentos a receber."));
        return;
    }
    // Brings over what is still only text in the boxes; without it, Post could miss the box being
    // typed in when the button was pressed.
    UpdateRecordOf(this, &r);
    if (r.State() == TDataSetState::dsEdit || r.State() == TDataSetState::dsInsert) r.Post();
    if (!r.HasChanges()) return;

    // The changed instalments' rules, then what each changed.
    int idCliente = 0;
    // Stops at the first client id other than 0. If there is none, the stored total is summed
    // without the client condition.
    for (r.First(); !r.Eof() && idCliente == 0; r.Next()) idCliente = r.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    if (!ConfereParcelasAlteradas(r, TotalGuardado(QStringLiteral("C"), DBEditIDCupom->text().toInt(), idCliente),
                                   QStringLiteral("do Cupom")))
        return;
    struct Alterada {
        int id;
        QString texto;
    };
    // Collected before the updates are applied, because an applied row no longer reports
    // usModified and could not be told apart for the audit.
    std::vector<Alterada> alteradas;
    const int marca = r.RecNo();
    for (r.First(); !r.Eof(); r.Next()) {
        if (r.UpdateStatus() != TUpdateStatus::usModified) continue;
        // Formats one field for the audit text: PARCELA holding 2 becomes | PARCELA:"2".
        auto t = [&](const char* c) {
            return QStringLiteral("| ") + QString::fromLatin1(c) + QStringLiteral(":\"") + r.FieldByName(QString::fromLatin1(c)).AsString()
                   + QLatin1Char('"');
        };
        alteradas.push_back({r.FieldByName(QStringLiteral("ID")).AsInteger(),
                             QStringLiteral("Campo Alterados: ") + t("ID") + t("PARCELA") + t("DT_VENCIMENTO") + t("NUM_DOCUMENTO")
                                 + t("ID_TIPO_DOCUMENTO") + t("VALOR")});
    }
    r.SetRecNo(marca);

    TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Salvar Contas à Receber..."), this);
    Clock::Pausa(200);
    // Applying clears the pending changes in memory even if the audit row then fails and the
    // database is rolled back. This copy lets the edits be restored in that case.
    const TClientDataSet::ChangeLogState antes = r.SaveChangeLog();
    QString erro;
    try {
        TTransacao t(DMServer);
        // Only over the instalments as this form read them: one paid or changed at another
        // station meanwhile would be checked above against what it no longer holds.
        if (r.ApplyUpdatesComoLido(0) > 0)
            throw EDatabaseError(r.ChangedElsewhere() ? kParcelaAlteradaEmOutraEstacao : QStringLiteral("o lançamento não foi gravado."));
        // One audit row per changed instalment, written only when the SALVAR_LOG setting is S. A
        // failed audit row throws, so the instalments are not committed without it.
        for (const Alterada& a : alteradas)
            if (ConfigGerais::Texto(QStringLiteral("SALVAR_LOG")).trimmed() == QLatin1String("S")
                && !DMClient->ExecutaSQLLog(IDUsuario, QStringLiteral("U"), QStringLiteral("Lancamento_A_Receber"), Clock::Now(), a.texto))
                throw EDatabaseError(QStringLiteral("o registro de auditoria não foi gravado."));
        t.Commit();
    } catch (const EKorva& e) {
        // Just the text is kept here; the message box opens after the transaction's block has
        // ended, so no transaction waits for the user to answer.
        erro = e.message();
    }
    if (!erro.isEmpty()) {
        // The order matters: first the user's edits return, then the row that another station
        // changed is read again over them, which is what the message announces.
        r.RestoreChangeLog(antes);
        if (r.ChangedElsewhere()) r.RefreshChangedRecord();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro Salvar Alterações Vencimentos : ") + erro);
    }
}

// Settles the selected instalment: refuses an empty list or a zero balance, fills the settlement
// dialog, and reloads the lists if it was confirmed.
void TfNFCupom::sbPagarAReceberClick()
{
    TClientDataSet& r = parcelas();
    // 1.
    if (!r.Active() || r.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rNenhum Registro para ser Pago / Baixado."));
        return;
    }
    // 2.
    const Money saldo = campoDinheiro(r, "xSaldo").roundedHalfUp(2);
    // The balance was rounded to cents first, so a remainder of 0,004 counts as settled while
    // 0,005 becomes 0,01 and can still be paid.
    if (saldo <= Money()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rLançamento já Saldado, não pode ser mais pago."));
        return;
    }
    // 3.
    DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
    // 4.
    const int id = r.FieldByName(QStringLiteral("ID")).AsInteger();
    auto baixa = DialogosFinanceiros::Cria<IBaixaReceber>(DialogosFinanceiros::kBaixaReceber,
                                                           QStringLiteral("Pagar / Baixar Contas à Receber"), this);
    if (!baixa) return;
    baixa->bPagar_Baixar = true;
    baixa->bInserir = true;
    // Client, due date and id are copied out before the dialog runs, since the reload afterwards
    // replaces the record they come from.
    const int cliente = r.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    const QDate vencimento = r.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate();
    // The description joins due date, instalment and document, for instance "Parc.Nº2/3 4711"
    // after the date, and is cut to 50 characters.
    baixa.dados->DefineLancamento(id, cliente, vencimento, EditNomeCliente->text(),
                                  (QStringLiteral("VENC.") + DateToStr(TDateTime::fromDate(vencimento)) + QStringLiteral(" Parc.Nº")
                                   + r.FieldByName(QStringLiteral("PARCELA")).AsString() + QLatin1Char('/')
                                   + r.FieldByName(QStringLiteral("PARCELA_DE")).AsString() + QLatin1Char(' ')
                                   + r.FieldByName(QStringLiteral("NUM_DOCUMENTO")).AsString())
                                      .left(50));
    baixa.dados->DefineSaldo(FormatCurr(QStringLiteral("0.00"), saldo));
    Dialogs().ShowModal(baixa.janela.get());
    // 5.
    if (!baixa->bConfirmar) return;
    DMClient2->SelecionarLancamento_Receber_Cupom(DBEditIDCupom->text().toInt(), cliente);
    // The reload loses the selected row, so the settled instalment is found again by id before its
    // payments are listed.
    if (r.Active() && r.Locate(QStringLiteral("ID"), id))
        DMClient2->SelecionarLancamento_Receber_Cupom_PG(id, DMClient->idEmpresa_DM);
    ShowMessage(QStringLiteral("Registro Pago / Baixado com sucesso."));
}
