/*
 * Lists a client's refinancings with a word on whether each can be undone, and reverses the
 * selected one. PreencherDesfazer puts that word into desfazer_, from which the data set's
 * calculation handler feeds the xDesfazer column. BitBtn1Click checks the row, asks for the master
 * password and calls Desfazer_Refinanciamento, which does the reversal in a transaction; the list
 * is read again afterwards. The data set belongs to DMClient2 and the window only borrows it, so
 * the handler is taken off when the window goes.
 */
#include "lots/uConsultaRefinanciamento.h"
#include "data/ErroBanco.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/uLog.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "lots/RefinanciamentoSql.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "shell/uSenhaMaster.h"

namespace rs = refinanciamento_sql;

namespace {

TClientDataSet& controle() { return *DMClient2->cdsLancto_a_rec_contrrefi; }

// The non-modal message window of the reversal, closed when it goes.
class JanelaEstorno {
public:
    JanelaEstorno() : titulo_(QGuiApplication::applicationDisplayName()) {}
    ~JanelaEstorno()
    {
        // Runs on every way out of the scope, a caught exception included; without a Mostra before
        // it there is nothing to close.
        if (aberta_) Dialogs().ProgressClosed(titulo_);
    }
    JanelaEstorno(const JanelaEstorno&) = delete;
    JanelaEstorno& operator=(const JanelaEstorno&) = delete;
    void Mostra(const QString& texto)
    {
        Dialogs().ProgressShown(titulo_, texto);
        aberta_ = true;
    }

private:
    QString titulo_;
    bool aberta_ = false;
};

}  // namespace

TfConsultaRefinanciamento::TfConsultaRefinanciamento(QWidget* owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsultaRefinanciamento"));
    setWindowTitle(QStringLiteral("Refinanciamento / Renegociações Ocorridas"));
    // Only the grid and the exit button of the lookup base stay.
    for (QWidget* w : std::initializer_list<QWidget*>{cbxCampos, edtPesquisa, cboxTipoConsulta, bbLocalizar}) w->hide();
    for (QLabel* l : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) l->hide();
    GridRefinanciamento = Grid;
    BitBtn1 = new QPushButton(QStringLiteral("Estornar Refinanciamento/Renegociação selecionado"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Desfazer a renegociação"));
    // Enter presses an auto-default button in a dialog; with this off, it does not start a
    // reversal that way.
    BitBtn1->setAutoDefault(false);
    if (auto* v = qobject_cast<QVBoxLayout*>(layout())) v->addWidget(BitBtn1, 0, Qt::AlignLeft);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    if (DMClient2) {
        SetDsPrinc(DMClient2->cdsLancto_a_rec_contrrefi);
        // The in-memory column follows what this window worked out for each row.
        DMClient2->cdsLancto_a_rec_contrrefi->OnCalcFields = [this](TClientDataSet& ds) {
            // value() gives an empty text for an ID not yet in the map, so such a row shows a
            // blank.
            ds.FieldByName(QStringLiteral("xDesfazer")).SetAsString(desfazer_.value(ds.FieldByName(QStringLiteral("ID")).AsInteger()));
        };
    }
    resize(1200, 480);
}

// The handler captured this window; left in place, it would run on a destroyed object at the next
// recalculation.
TfConsultaRefinanciamento::~TfConsultaRefinanciamento()
{
    if (DMClient2) DMClient2->cdsLancto_a_rec_contrrefi->OnCalcFields = nullptr;
}

void TfConsultaRefinanciamento::FormShow()
{
    PreencherDesfazer();
    TClientDataSet& c = controle();
    const std::pair<const char*, const char*> titulos[] = {
        {"ID", "Nº Reneg. Refin."}, {"DATA_ALT", "Dt.Refinanciado"}, {"QUANT_PARC_REFIN", "Parc.Financiado"},
        {"VALOR_PRESTACAO", "Prestação"}, {"xDesfazer", "Pode desfazer?"}};
    for (const auto& [campo, titulo] : titulos)
        if (TField* f = c.FindField(QString::fromLatin1(campo))) f->SetDisplayLabel(QString::fromUtf8(titulo));
    const QStringList mostradas = {"ID", "NUM_NOTA", "DATA_ALT", "PARC_INIC_AMORT", "PARC_FIM_AMORT", "VALOR_PRESENTE_AMORT",
                                   "VALOR_PAGO_AMORT", "SALDO_DEVEDOR", "QUANT_PARC_REFIN", "VALOR_PRESTACAO", "xDesfazer"};
    for (int i = 0; i < c.FieldCount(); ++i) c.Fields(i).SetVisible(mostradas.contains(c.Fields(i).FieldName()));
}

// A row marked S in DESFEITO reads Estornado; otherwise an amount paid on its refinanced
// instalments gives Não and none gives Sim. The current row is put back before the controls are
// switched on again.
void TfConsultaRefinanciamento::PreencherDesfazer()
{
    TClientDataSet& c = controle();
    if (!c.Active()) return;
    c.DisableControls();
    const TBookmark marca = c.GetBookmark();
    for (c.First(); !c.Eof(); c.Next()) {
        QString texto;
        if (c.FieldByName(QStringLiteral("DESFEITO")).AsString().trimmed() == QLatin1String("S"))
            texto = QStringLiteral("Estornado");
        else
            texto = DMClient2->VerificaLanctoRecRefinanciamento_TotalPago(c.FieldByName(QStringLiteral("ID")).AsInteger()) > Money()
                        ? QStringLiteral("Não")
                        : QStringLiteral("Sim");
        // The map is filled before the row is edited, since the calculation handler takes the
        // column's text from it.
        desfazer_.insert(c.FieldByName(QStringLiteral("ID")).AsInteger(), texto);
        c.Edit();
        c.FieldByName(QStringLiteral("xDesfazer")).SetAsString(texto);
        c.Post();
    }
    // Folds these edits into the base data, so the display-only column leaves no pending changes
    // to be applied.
    c.MergeChangeLog();
    if (marca && c.BookmarkValid(marca)) c.GotoBookmark(marca);
    c.EnableControls();
}

void TfConsultaRefinanciamento::BitBtn1Click()
{
    TClientDataSet& c = controle();
    if (!c.Active() || c.IsEmpty()) return;
    const int id = c.FieldByName(QStringLiteral("ID")).AsInteger();
    // The company and client are read from the current row before the reload replaces it; `id` was
    // copied earlier, so the same refinancing can be found afterwards.
    auto reabre = [this, &c, id] {
        DMClient2->Selecionar_Controle_Refinanciado(c.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger(),
                                                    c.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger());
        PreencherDesfazer();
        c.Locate(QStringLiteral("ID"), id);
    };
    if (c.FieldByName(QStringLiteral("DESFEITO")).AsString().trimmed() == QLatin1String("S")) {
        ShowMessage(QStringLiteral("Atenção...\nRefinanciamento já estornado."));
        reabre();
        return;
    }
    // Asked again rather than read from xDesfazer, which dates from the last filling and may have
    // been overtaken by a payment.
    const Money pago = DMClient2->VerificaLanctoRecRefinanciamento_TotalPago(id);
    if (pago > Money()) {
        ShowMessage(QStringLiteral("Atenção...\nAs parcelas refinanciadas já ocorreu pagamento no valor.")
                    + FormatCurr(QStringLiteral("R$ #,##0.00"), pago) + QStringLiteral("\n") + QStringLiteral("O processo não pode ser estornado."));
        reabre();
        return;
    }
    TfSenhaMaster senha(this);
    senha.ShowModal();
    // The reversal runs only after a confirmed password, and the success message only when it
    // returned true. The list is read again in either case.
    if (senha.bOKConfirmado && Desfazer_Refinanciamento(id)) ShowMessage(QStringLiteral("Refinanciamento desfeito com sucesso!!!"));
    reabre();
}

// Expects the current row to be the one of `id`: company, client, sale and the figures of the
// audit text are copied from it. False means the reversal did not go through and that the user was
// told.
bool TfConsultaRefinanciamento::Desfazer_Refinanciamento(int id)
{
    TClientDataSet& c = controle();
    const int empresa = c.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    const int cliente = c.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    const int nota = c.FieldByName(QStringLiteral("NUM_NOTA")).AsInteger();
    const QString tipo = c.FieldByName(QStringLiteral("CAIXA_OU_BANCO")).AsString().trimmed().toUpper();
    const QString auditoria = QStringLiteral("Desfazer o Refinanciamento Cliente:") + QString::number(cliente)
                              + QStringLiteral(" Nº Contrato Venda:") + QString::number(nota) + QStringLiteral(" Qtd.Parcelas:")
                              + c.FieldByName(QStringLiteral("QUANT_PARC_REFIN")).AsString() + QStringLiteral(" Saldo Devedor:")
                              + c.FieldByName(QStringLiteral("SALDO_DEVEDOR")).AsMoney().toSqlText(2);
    const int usuario = DMClient->IDUsuario;
    // Stands outside the try so it outlives the handlers: the notice is closed on return, whatever
    // the outcome.
    JanelaEstorno janela;
    try {
        TTransacao transacao(DMServer);
        rs::Estorno e;
        e.id = id;
        e.idEmpresa = empresa;
        e.idCliente = cliente;
        e.numNota = nota;
        e.idUsuario = usuario;
        e.tipo = tipo;
        rs::Desfaz(e, [&janela](const QString& texto) { janela.Mostra(texto); });
        // Written before Commit, so a failure here goes to the handlers and the reversal is not
        // committed without its log entry.
        GravaLogDaUnidade(usuario, QStringLiteral("D"), QStringLiteral("Contas a Receber/Refinanciamento"), Clock::Now(), auditoria);
        transacao.Commit();
        return true;
    } catch (const EAbort&) {
        // The refusal was told (a closed cash day): nothing changed.
        return false;
    } catch (const rs::EEstornoRecusado& recusa) {
        // Changed at another station since the window was read: told as the window tells it.
        ShowMessage(recusa.message());
        return false;
    } catch (const EKorva& erro) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nOcorreu um erro ao excluir parcelas do refinanciamento!\n") + ErroBanco::ParaUsuario(erro));
        return false;
    }
}
