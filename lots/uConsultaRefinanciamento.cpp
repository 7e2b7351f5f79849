#include "lots/uConsultaRefinanciamento.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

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

int inteiro(const rs::Linha& l, const char* c) { return l.value(QString::fromLatin1(c)).toInt(); }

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
    BitBtn1->setAutoDefault(false);
    if (auto* v = qobject_cast<QVBoxLayout*>(layout())) v->addWidget(BitBtn1, 0, Qt::AlignLeft);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    if (DMClient2) {
        SetDsPrinc(DMClient2->cdsLancto_a_rec_contrrefi);
        // The in-memory column follows what this window worked out for each row.
        DMClient2->cdsLancto_a_rec_contrrefi->OnCalcFields = [this](TClientDataSet& ds) {
            ds.FieldByName(QStringLiteral("xDesfazer")).SetAsString(desfazer_.value(ds.FieldByName(QStringLiteral("ID")).AsInteger()));
        };
    }
    resize(1200, 480);
}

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
        desfazer_.insert(c.FieldByName(QStringLiteral("ID")).AsInteger(), texto);
        c.Edit();
        c.FieldByName(QStringLiteral("xDesfazer")).SetAsString(texto);
        c.Post();
    }
    c.MergeChangeLog();
    if (marca && c.BookmarkValid(marca)) c.GotoBookmark(marca);
    c.EnableControls();
}

void TfConsultaRefinanciamento::BitBtn1Click()
{
    TClientDataSet& c = controle();
    if (!c.Active() || c.IsEmpty()) return;
    const int id = c.FieldByName(QStringLiteral("ID")).AsInteger();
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
    const Money pago = DMClient2->VerificaLanctoRecRefinanciamento_TotalPago(id);
    if (pago > Money()) {
        ShowMessage(QStringLiteral("Atenção...\nAs parcelas refinanciadas já ocorreu pagamento no valor.")
                    + FormatCurr(QStringLiteral("R$ #,##0.00"), pago) + QStringLiteral("\n") + QStringLiteral("O processo não pode ser estornado."));
        reabre();
        return;
    }
    TfSenhaMaster senha(this);
    senha.ShowModal();
    if (senha.bOKConfirmado && Desfazer_Refinanciamento(id)) ShowMessage(QStringLiteral("Refinanciamento desfeito com sucesso!!!"));
    reabre();
}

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
    JanelaEstorno janela;
    try {
        TTransacao transacao(DMServer);
        janela.Mostra(QStringLiteral("Aguarde... selecionando dados de backup parcelas."));
        const std::vector<rs::Linha> backup = rs::Consulta(
            QStringLiteral("select * from LANCTO_A_REC_REFINAN where ID_REFINANCIAMENTO = ? and ID_EMPRESA = ? order by PARCELA, ID"),
            {id, empresa});
        QSet<int> doBackup;
        for (const rs::Linha& b : backup) doBackup.insert(inteiro(b, "ID_LANCTO"));

        janela.Mostra(QStringLiteral("Aguarde... Estornando refinanciamento"));
        // The lot of the sale: a link of the operation's own receivables first, else of the sale's others.
        const std::vector<rs::Linha> lote = rs::Consulta(
            QStringLiteral("select first 1 LL.ID_LOTE, LL.ID_EMPREENDIMENTO from LT_LOTE_LANCAMENTO_A_RECEBER LL join "
                           "LANCAMENTO_A_RECEBER R on R.ID = LL.ID_LANCAMENTO_A_RECEBER and R.ID_EMPRESA = LL.ID_EMPRESA where "
                           "R.ID_EMPRESA = ? and R.ID_CLIENTE = ? and R.NUM_NOTA = ? order by case when "
                           "R.ID_REFINANCIAMENTO = ? then 0 else 1 end, R.ID"),
            {empresa, cliente, nota, id});
        const int idLote = lote.empty() ? 0 : inteiro(lote.front(), "ID_LOTE");
        const int idEmpreendimento = lote.empty() ? 0 : inteiro(lote.front(), "ID_EMPREENDIMENTO");

        // The payments the operation wrote: the newest of each instalment it settled, and every
        // payment of its IGP-M receivable; each with its cash entry. Earlier payments stay.
        const std::vector<rs::Linha> daOperacao = rs::Consulta(
            QStringLiteral("select ID, PARCELA from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and ID_CLIENTE = ? and "
                           "ID_REFINANCIAMENTO = ?"),
            {empresa, cliente, id});
        for (const rs::Linha& r : daOperacao) {
            const int idLanc = inteiro(r, "ID");
            QString sql;
            if (doBackup.contains(idLanc))
                sql = QStringLiteral("select first 1 * from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ? "
                                     "order by PARCELA_PG desc, ID desc");
            else if (inteiro(r, "PARCELA") == 0)
                sql = QStringLiteral("select * from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ?");
            else
                continue;
            for (const rs::Linha& pg : rs::Consulta(sql, {idLanc, empresa})) {
                if (!DMClient2->DesvincularAOCaixa(inteiro(pg, "ID_USUARIO"), empresa, inteiro(pg, "ID_CAIXA"),
                                                   inteiro(pg, "ID_CAIXA_MOVIMENTO"), QStringLiteral("D"),
                                                   Money::parse(pg.value(QStringLiteral("VALOR")).toString())))
                    throw EAbort();
                rs::Executa(QStringLiteral("delete from LANCAMENTO_A_RECEBER_PG where ID = ?"), {inteiro(pg, "ID")});
            }
        }

        if (tipo == QLatin1String("B")) {
            const std::vector<rs::Linha> extrato = rs::Consulta(
                QStringLiteral("select E.ID, E.ID_BANCO_CONTA, E.DATA from BANCO_CONTA_EXTRATO E join LANCTO_A_REC_REFIN_BANCO L on "
                               "L.ID_EXTRATO = E.ID where L.ID_REFINANCIAMENTO = ?"),
                {id});
            QMap<int, std::pair<QDate, QDate>> periodos;
            for (const rs::Linha& e : extrato) {
                janela.Mostra(QStringLiteral("Aguarde... \nApando lançamentos do Extrato Bancário."));
                rs::Executa(QStringLiteral("delete from BANCO_CONTA_EXTRATO where ID = ?"), {inteiro(e, "ID")});
                const int conta = inteiro(e, "ID_BANCO_CONTA");
                const QDate dia = e.value(QStringLiteral("DATA")).toDate();
                auto it = periodos.find(conta);
                if (it == periodos.end()) periodos.insert(conta, {dia, dia});
                else it->first = qMin(it->first, dia), it->second = qMax(it->second, dia);
            }
            for (auto it = periodos.cbegin(); it != periodos.cend(); ++it)
                if (!DMClient2->GravaSaldoContaDia(it->first, it->second,
                                                   SqlFragment(QStringLiteral(" and bc.ID = ? and bc.ID_EMPRESA = ?"), {it.key(), empresa}),
                                                   false, it.key()))
                    throw EDatabaseError(QStringLiteral("O saldo diário da conta bancária não foi recalculado."));
        }

        rs::Executa(QStringLiteral("delete from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and ID_CLIENTE = ? and ID_REFINANCIAMENTO = ?"),
                    {empresa, cliente, id});
        rs::Executa(QStringLiteral("update LANCTO_A_REC_CONTRREFI set ID_USUARIO_DESFEZ = ?, DESFEITO = 'S' where ID = ? and ID_EMPRESA = ?"),
                    {usuario, id, empresa});

        janela.Mostra(QStringLiteral("Aguarde... Retornando parcelas do financiamento."));
        QStringList colunas = rs::ColunasBackup();
        colunas.removeAll(QStringLiteral("DT_ULT_PAGTO"));
        QStringList marcas;
        for (int i = 0; i < colunas.size() + 3; ++i) marcas << QStringLiteral("?");
        const QString insere = QStringLiteral("insert into LANCAMENTO_A_RECEBER (ID, DATA_ALT, TOTAL_HONORARIOS, %1) values (%2)")
                                   .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        for (const rs::Linha& b : backup) {
            const int idLanc = inteiro(b, "ID_LANCTO");
            // An instalment the operation left in place (before its start) is still there as it is.
            if (!rs::Consulta(QStringLiteral("select ID from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = ?"), {idLanc, empresa}).empty())
                continue;
            QVariantList valores{idLanc, Clock::Now(), 0};
            for (const QString& col : colunas) valores << b.value(col);
            rs::Executa(insere, valores);
            rs::VinculaLote(empresa, idLote, idEmpreendimento, idLanc);
            janela.Mostra(QStringLiteral("Aguarde... \nRetornando parcelas do financiamento. Parcela:(")
                          + b.value(QStringLiteral("PARCELA")).toString() + QStringLiteral(" de ")
                          + b.value(QStringLiteral("PARCELA_DE")).toString() + QStringLiteral(")"));
        }
        janela.Mostra(QStringLiteral("Aguarde... \nGravar Retorno parcelas do financiamento."));
        rs::Executa(QStringLiteral("delete from LANCTO_A_REC_REFINAN where ID_REFINANCIAMENTO = ? and ID_EMPRESA = ?"), {id, empresa});
        DMClient->ExecutaSQLLog(usuario, QStringLiteral("D"), QStringLiteral("Contas a Receber/Refinanciamento"), Clock::Now(), auditoria);
        transacao.Commit();
        return true;
    } catch (const EAbort&) {
        // The refusal was told (a closed cash day): nothing changed.
        return false;
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nOcorreu um erro ao excluir parcelas do refinanciamento!\n") + e.message());
        return false;
    }
}
