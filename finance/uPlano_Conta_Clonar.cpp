/*
 * Lets the operator pick another company and copies its accounts into the current one. Verificar
 * counts the entries on both sides and decides whether the copy may run; it is called on opening,
 * on each change of row, when the copy is requested and after a failure. bbClonarClick asks for
 * confirmation, then runs ClonarContas with a progress window fed by its callback. A refusal, a
 * declined confirmation or an error leaves through Abort, so accept() is reached only after a
 * finished copy.
 */
#include "finance/uPlano_Conta_Clonar.h"

#include "data/SqlFragment.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/pasMensagem.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace uplanocontaclonar {

const QString kModulo = QStringLiteral("Modulo - Plano de Contas");
const QString kNaoPode = QStringLiteral("\"Não pode Clonar\".");

// Uses the same ID > 0 condition as the select in ClonarContas, so the count on screen matches
// what would be copied. Entries with an identifier of zero or below are neither counted nor
// copied, and do not block the copy.
int contar(int idEmpresa)
{
    return DMClient2->SelecionaPlano_de_Contas_Contar(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID > 0"), {idEmpresa}));
}

void status(QLabel* l, const QString& texto, bool ok)
{
    l->setText(texto);
    l->setStyleSheet(ok ? QStringLiteral("color: blue;") : QStringLiteral("color: red;"));
}

// Prefers the database's own message and falls back to Qt's full text when that one is blank.
QString erroDe(const QSqlQuery& q)
{
    const QString t = q.lastError().databaseText().trimmed();
    return t.isEmpty() ? q.lastError().text() : t;
}

// The ID column is left out, so the database has to supply the new identifier. The order of the
// columns is the order in which ClonarContas binds its values, and bbClonarClick shows this text
// to the operator on an error.
const QString kInsere = QStringLiteral("insert into PLANO_CONTA (ID_EMPRESA, CONTA, DESCRICAO, TIPO, ATIVO, SINAL, DATA_ALT) "
                                       "values (?, ?, ?, ?, ?, ?, current_timestamp)");

}  // namespace uplanocontaclonar

TfPlano_Conta_Clonar::TfPlano_Conta_Clonar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fPlano_Conta_Clonar"));
    setWindowTitle(QStringLiteral("Clonar Plano de Contas"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Selecione a Empresa a ser clonada :"), this));
    gridEmpresas = new QTableView(this);
    gridEmpresas->setObjectName(QStringLiteral("gridEmpresas"));
    gridEmpresas->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridEmpresas->setSelectionMode(QAbstractItemView::SingleSelection);
    gridEmpresas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridEmpresas->horizontalHeader()->setStretchLastSection(true);
    gridEmpresas->verticalHeader()->setVisible(false);
    root->addWidget(gridEmpresas, 1);
    lblEmpresaCorrente = new QLabel(this);
    lblEmpresaCorrente->setObjectName(QStringLiteral("lblEmpresaCorrente"));
    lblEmpresaSelecionada = new QLabel(this);
    lblEmpresaSelecionada->setObjectName(QStringLiteral("lblEmpresaSelecionada"));
    root->addWidget(lblEmpresaCorrente);
    root->addWidget(lblEmpresaSelecionada);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    bbClonar = new QPushButton(QStringLiteral("&Clonar"), this);
    bbClonar->setObjectName(QStringLiteral("bbClonar"));
    bbClonar->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    bbCancelar->setAutoDefault(false);
    botoes->addWidget(bbClonar);
    botoes->addWidget(bbCancelar);
    root->addLayout(botoes);
    resize(640, 360);

    cdsEmpresas = DMClient->AddDataSet(QStringLiteral("cdsEmpresasClonarPlano"));
    // Leaving out the current company keeps the source and the destination of the copy from being
    // the same.
    DMClient->Seleciona(*cdsEmpresas,
                        QStringLiteral("select ID, NOMEFANTASIA, RAZAOSOCIAL, CNPJ from EMPRESA where ID <> ? order by NOMEFANTASIA"),
                        {DMClient->idEmpresa_DM}, QStringLiteral("Empresas para Clonar"));
    const std::pair<const char*, const char*> rotulos[] = {{"ID", "Código"}, {"NOMEFANTASIA", "Nome Fantasia"},
                                                           {"RAZAOSOCIAL", "Razão Social"}, {"CNPJ", "CNPJ"}};
    for (const auto& [c, r] : rotulos)
        if (TField* f = cdsEmpresas->FindField(QString::fromLatin1(c))) f->SetDisplayLabel(QString::fromUtf8(r));
    BindGrid(gridEmpresas, cdsEmpresas);
    gridEmpresas->resizeColumnsToContents();
    // Each move to another row counts again, so the status lines always speak of the selected
    // company.
    connect(cdsEmpresas, &TClientDataSet::currentChanged, this, [this] { RunHandler([this] { Verificar(); }); });
    connect(bbClonar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbClonarClick(); }); });
    connect(bbCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The list was filled before currentChanged was connected, so the first status needs a direct
    // call.
    Verificar();
}

TfPlano_Conta_Clonar::~TfPlano_Conta_Clonar()
{
    // Only closes the data set, which was obtained from DMClient; the window does not delete it.
    if (cdsEmpresas) cdsEmpresas->Close();
}

bool TfPlano_Conta_Clonar::Verificar()
{
    using uplanocontaclonar::status;
    const int corrente = uplanocontaclonar::contar(DMClient->idEmpresa_DM);
    if (corrente > 0)
        status(lblEmpresaCorrente,
               QStringLiteral("A Empresa Corrente já contém ") + QString::number(corrente) + QStringLiteral(" contas cadastradas. ")
                   + uplanocontaclonar::kNaoPode,
               false);
    else
        status(lblEmpresaCorrente, QStringLiteral("Empresa Corrente OK para Clonagem."), true);
    // Stays 0 when there is no other company, so the second line shows the refusal and no field is
    // read without a row.
    int selecionada = 0;
    if (cdsEmpresas->Active() && !cdsEmpresas->IsEmpty())
        selecionada = uplanocontaclonar::contar(cdsEmpresas->FieldByName(QStringLiteral("ID")).AsInteger());
    if (selecionada == 0)
        status(lblEmpresaSelecionada,
               QStringLiteral("A Empresa selecionada não contém contas cadastradas. ") + uplanocontaclonar::kNaoPode, false);
    else
        status(lblEmpresaSelecionada,
               QStringLiteral("A Empresa selecionada contém ") + QString::number(selecionada) + QStringLiteral(" contas para clonar."),
               true);
    // Counts of 0 and 35 allow the copy; 2 and 35 do not, nor do 0 and 0.
    return corrente == 0 && selecionada > 0;
}

// Reads all source entries into memory first, then inserts them one by one through a single
// prepared statement. A failed prepare or read raises EDatabaseError just as a failed insert does,
// and each of them leaves before t.Commit.
int TfPlano_Conta_Clonar::ClonarContas(int origem, int destino, const std::function<void(const QString&, const QString&)>& aviso)
{
    QSqlDatabase db = DMServer->Conexao();
    TTransacao t(DMServer);
    QSqlQuery le(db);
    // The rows are read once from first to last, so the query need not keep them for moving back.
    le.setForwardOnly(true);
    if (!le.prepare(QStringLiteral("select CONTA, DESCRICAO, TIPO, ATIVO, SINAL from PLANO_CONTA where ID_EMPRESA = ? and ID > 0 order by ID")))
        throw EDatabaseError(uplanocontaclonar::erroDe(le));
    le.addBindValue(origem);
    if (!le.exec()) throw EDatabaseError(uplanocontaclonar::erroDe(le));
    struct Conta { QVariant conta, descricao, tipo, ativo, sinal; };
    std::vector<Conta> contas;
    while (le.next()) contas.push_back({le.value(0), le.value(1), le.value(2), le.value(3), le.value(4)});
    // Ends the select before the inserts into the same table begin on the same connection.
    le.finish();
    QSqlQuery insere(db);
    if (!insere.prepare(uplanocontaclonar::kInsere)) throw EDatabaseError(uplanocontaclonar::erroDe(insere));
    for (const Conta& c : contas) {
        if (aviso) aviso(c.conta.toString(), c.descricao.toString());
        // Binding is by position: destino takes the place of the source's ID_EMPRESA and the rest
        // follow the column list of kInsere. The values stay QVariant from the read to the insert,
        // so a null column is copied as null. Positions start again after each exec, which lets
        // the statement be reused.
        for (const QVariant& v : {QVariant(destino), c.conta, c.descricao, c.tipo, c.ativo, c.sinal}) insere.addBindValue(v);
        if (!insere.exec()) throw EDatabaseError(uplanocontaclonar::erroDe(insere), insere.lastError().nativeErrorCode());
    }
    t.Commit();
    return int(contas.size());
}

void TfPlano_Conta_Clonar::bbClonarClick()
{
    // Counts again at the click, because entries may have been added to either chart since the
    // last change of row.
    if (!Verificar()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNão é permitido clonar conforme instruções da tela."));
        Abort();
    }
    const QString nome = cdsEmpresas->FieldByName(QStringLiteral("NOMEFANTASIA")).AsString();
    if (MessageDlg(QStringLiteral("Deseja realmente Clonar as contas da Empresa :") + nome, MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        Abort();
    const int origem = cdsEmpresas->FieldByName(QStringLiteral("ID")).AsInteger();
    {
        // The inner block ends the life of the progress window before the success panel appears.
        TfrmMensagem janela(this);
        janela.lblMensagem->setText(QStringLiteral("Iniciando processo de clonar plano de contas."));
        janela.sLabelVias->setText(QGuiApplication::applicationDisplayName());
        janela.sLabel009Mens->setText(uplanocontaclonar::kModulo);
        janela.Show();
        try {
            // Called before each insert, so after a failure the last text names the entry that was
            // being inserted. Code 1.01 with description Caixa shows as "Inserir Conta :1.01 -
            // Caixa".
            ClonarContas(origem, DMClient->idEmpresa_DM, [&](const QString& conta, const QString& descricao) {
                janela.lblMensagem->setText(QStringLiteral("Inserir Conta :") + conta + QStringLiteral(" - ") + descricao);
            });
        } catch (const EKorva& e) {
            // Takes the progress window off the screen before the error messages are shown.
            janela.hide();
            TDMClientBase::MostraErroSQL(QStringLiteral("Script SQL Direta DM2"), e.message());
            ShowMessage(QStringLiteral("Script Error:\n") + uplanocontaclonar::kInsere
                        + QStringLiteral("\nFavor mandar um \"Print\" ao Administrador do Sistema."));
            // Brings the status lines up to date after the failure; Abort then skips accept(), so
            // the dialog stays open for another try.
            Verificar();
            Abort();
        }
    }
    BringApplicationToFront();
    Dialogs().MessagePanel(QStringLiteral("PROCESSO FINALIZADO COM SUCESSO !!!"), QGuiApplication::applicationDisplayName(),
                           uplanocontaclonar::kModulo, 0xFFFFFF);
    accept();
}
