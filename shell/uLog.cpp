/*
 * Searches the audit log and shows the rows in the base form's grid, with the details of the
 * current row beside the bound fields. The constructor opens DMClient->cdsLog on a statement
 * without rows so that its columns exist, and bbLocalizarClick later refills it through
 * DMClient->LogPeriodo with the dates and the condition from CondicaoPesquisa. Signals of the data
 * set call mostraDetalhe, which fills the controls that are not bound to a field. The data set
 * lives in DMClient, which must exist before the form is built, and FormClose closes it.
 */
#include "shell/uLog.h"

#include "data/SqlParametros.h"
#include "data/uDMClient.h"
#include "data/uLog.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// Pairs the caption shown in cbxCampos with the column searched. The combo position is the index
// into this table, so both must keep one order. The column name becomes part of the SQL text,
// which is why it comes from here and not from anything typed.
struct CampoLog { const char* titulo; const char* coluna; };
const CampoLog kCamposLog[] = {
    {"Nome da Tabela", "L.Tabela"}, {"IP Maquina", "L.IP"}, {"Usuário", "U.Nome"}, {"Campos Alterados", "l.CAMPOS"}};

// Runs in step with kLetras: position 3, "D-Delete/Excluir", filters by the letter D. Position 0
// has an empty letter and means no filter, so a new action needs an entry at the same place in
// both arrays.
const char* const kAcoes[] = {"Nenhum", "I-Insert/Inserir", "U-Upadte/Alterar", "D-Delete/Excluir", "R-Reabrir", "V-Validar",
                              "F-Falha de Senha"};
const char* const kLetras[] = {"", "I", "U", "D", "R", "V", "F"};

// The order matches the cases in CondicaoPesquisa: 0 compares for equality, 1 looks for the text
// anywhere, 2 at the start.
const char* const kTiposLog[] = {"igual", "que contenha a(s) palavra(s)", "que inicie com a(s) palavra(s)"};

} // namespace

TfLog::TfLog(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fLog"));
    setWindowTitle(QStringLiteral("Log do Sistema"));
    TClientDataSet* ds = DMClient->cdsLog;
    // The design-time statement returns no rows.
    ds->Close();
    ds->SetCommandText(QString::fromLatin1(kLogSelect) + QStringLiteral(" where L.ID = -1"));
    // Parameters left by an earlier search do not belong to this statement, which has none.
    ds->Params().Clear();
    // Opened even without rows, because the grid, the AddCampo calls and the test for SISTEMA
    // below work from the data set's columns.
    ds->Open();
    SetDsPrinc(ds);
    GridColunas({QStringLiteral("ID"), QStringLiteral("DATAHORA"), QStringLiteral("TABELA"), QStringLiteral("xAcao"),
                 QStringLiteral("NOMEUSUARIO"), QStringLiteral("IP"), QStringLiteral("SERIEHD")});
    TitulosGrade({{QStringLiteral("ID"), QStringLiteral("ID")}, {QStringLiteral("DATAHORA"), QStringLiteral("Data/Hora")},
                  {QStringLiteral("TABELA"), QStringLiteral("Tabela")}, {QStringLiteral("xAcao"), QStringLiteral("Ação")},
                  {QStringLiteral("NOMEUSUARIO"), QStringLiteral("Usuário")}, {QStringLiteral("IP"), QStringLiteral("IP")},
                  {QStringLiteral("SERIEHD"), QStringLiteral("Série HD")}});

    // The search controls above the base form's field list, match type and text.
    auto* con = qobject_cast<QVBoxLayout*>(pagConsulta->layout());
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Tipo de Pesquisa :"), pagConsulta));
    rbPeriodo = new QRadioButton(QStringLiteral("Período"), pagConsulta);
    rbCampos = new QRadioButton(QStringLiteral("Campos"), pagConsulta);
    rgTipoPesquisa = new QButtonGroup(this);
    rgTipoPesquisa->addButton(rbPeriodo, 0);
    rgTipoPesquisa->addButton(rbCampos, 1);
    rbPeriodo->setChecked(true);
    linha->addWidget(rbPeriodo);
    linha->addWidget(rbCampos);
    lblDataInicial = new QLabel(QStringLiteral("Data Inicial :"), pagConsulta);
    edtDataInicial = new QDateEdit(pagConsulta);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    lblDataFinal = new QLabel(QStringLiteral("Data Final :"), pagConsulta);
    edtDataFinal = new QDateEdit(pagConsulta);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    for (QDateEdit* d : {edtDataInicial, edtDataFinal}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setDate(Clock::Today());
    }
    linha->addWidget(lblDataInicial);
    linha->addWidget(edtDataInicial);
    linha->addWidget(lblDataFinal);
    linha->addWidget(edtDataFinal);
    linha->addWidget(new QLabel(QStringLiteral("Ação :"), pagConsulta));
    cbxAcao = new QComboBox(pagConsulta);
    cbxAcao->setObjectName(QStringLiteral("cbxAcao"));
    for (const char* a : kAcoes) cbxAcao->addItem(QString::fromUtf8(a));
    cbxAcao->setCurrentIndex(0);
    linha->addWidget(cbxAcao);
    linha->addStretch();
    if (con) con->insertLayout(0, linha);
    // Inserting linha at position 0 has pushed the base form's search row to position 1. If the
    // layouts are not of the expected kind, the three labels stay null, which rgTipoPesquisaClick
    // allows for.
    if (auto* busca = con ? qobject_cast<QHBoxLayout*>(con->itemAt(1)->layout()) : nullptr) {
        lblCampos = new QLabel(QStringLiteral("Campo :"), pagConsulta);
        lblTipoConsulta = new QLabel(QStringLiteral("Tipo :"), pagConsulta);
        lblPesquisa = new QLabel(QStringLiteral("Texto :"), pagConsulta);
        // The positions count the labels already inserted: in a row of field, type and text, the
        // first label moves the type combo to 2, and the second moves the text edit to 4, so each
        // label lands before its control.
        busca->insertWidget(0, lblCampos);
        busca->insertWidget(2, lblTipoConsulta);
        busca->insertWidget(4, lblPesquisa);
    }
    cboxTipoConsulta->clear();
    for (const char* t : kTiposLog) cboxTipoConsulta->addItem(QString::fromUtf8(t));
    cboxTipoConsulta->setCurrentIndex(1);
    painelConsRapida->setVisible(false);
    // idClicked comes only from the user's clicks, not from setChecked, so the slot is called once
    // by hand to set the first state.
    connect(rgTipoPesquisa, &QButtonGroup::idClicked, this, [this] { rgTipoPesquisaClick(); });
    rgTipoPesquisaClick();

    // "Dados do Log".
    GroupBox1->setTitle(QStringLiteral("  Dados do Log : "));
    AddCampo(QStringLiteral("ID"), QStringLiteral("ID"), true);
    AddCampo(QStringLiteral("ID_USUARIO"), QStringLiteral("ID Usuário"), true);
    // This edit and the two memos are plain controls, not made by AddCampo; they change only when
    // mostraDetalhe runs.
    edtAcao = new QLineEdit(GroupBox1);
    edtAcao->setReadOnly(true);
    GroupBox1Layout->addRow(QStringLiteral("Ação"), edtAcao);
    AddCampo(QStringLiteral("TABELA"), QStringLiteral("Nome Tabela"), true);
    AddCampo(QStringLiteral("DATAHORA"), QStringLiteral("Data/Hora"), true);
    memCampos = new QPlainTextEdit(GroupBox1);
    memCampos->setReadOnly(true);
    GroupBox1Layout->addRow(QStringLiteral("Campos Alterados"), memCampos);
    AddCampo(QStringLiteral("IP"), QStringLiteral("IP Maquina"), true);
    AddCampo(QStringLiteral("SERIEHD"), QStringLiteral("Série HD"), true);
    AddCampo(QStringLiteral("NOMEUSUARIO"), QStringLiteral("Nome Usuário"), true);
    memJustificativa = new QPlainTextEdit(GroupBox1);
    memJustificativa->setReadOnly(true);
    GroupBox1Layout->addRow(QStringLiteral("Justificativa"), memJustificativa);
    if (ds->FindField(QStringLiteral("SISTEMA"))) AddCampo(QStringLiteral("SISTEMA"), QStringLiteral("Módulo"), true);
    // The first signal follows moves between rows and the second a data set whose structure
    // changes; both refresh the unbound controls.
    connect(ds, &TClientDataSet::currentChanged, this, [this] { mostraDetalhe(); });
    connect(ds, &TClientDataSet::structureChanged, this, [this] { mostraDetalhe(); });
    escondeBotoes();
}

// Called at the end of the constructor and again from FormShow after the base form's own FormShow,
// so the editing actions end up hidden and disabled whatever state the base leaves them in.
void TfLog::escondeBotoes()
{
    for (QAction* a : {ac_incluir, ac_alterar, ac_excluir, ac_cancelar, ac_salvar}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
}

void TfLog::mostraDetalhe()
{
    TClientDataSet* ds = DsPrinc();
    // Gives an empty text when there is no data set, it is closed or has no rows, or the column is
    // missing, so the details go blank instead of keeping the previous row.
    auto texto = [ds](const char* campo) {
        TField* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QString::fromLatin1(campo)) : nullptr;
        return f ? f->AsString() : QString();
    };
    const QString acao = texto("ACAO").trimmed();
    // A row with letter U shows "U - " followed by its xAcao text; without a letter the edit stays
    // blank instead of showing a lone dash.
    edtAcao->setText(acao.isEmpty() ? QString() : acao + QStringLiteral(" - ") + texto("xAcao"));
    memCampos->setPlainText(texto("CAMPOS"));
    memJustificativa->setPlainText(texto("JUSTIFICACAO"));
}

void TfLog::FormShow()
{
    TfFormBase::FormShow();
    // Refilled after the base form's FormShow so that the list holds exactly the entries of
    // kCamposLog; CondicaoPesquisa relies on those positions.
    cbxCampos->clear();
    for (const CampoLog& c : kCamposLog) cbxCampos->addItem(QString::fromUtf8(c.titulo));
    cbxCampos->setCurrentIndex(0);
    cboxTipoConsulta->setCurrentIndex(1);
    escondeBotoes();
}

void TfLog::FormClose()
{
    TfFormBase::FormClose();
    if (DsPrinc()) DsPrinc()->Close();
}

void TfLog::rgTipoPesquisaClick()
{
    // Anything but 1 counts as the period search, including the -1 that the group returns when no
    // button is checked.
    const bool periodo = rgTipoPesquisa->checkedId() != 1;
    for (QWidget* w : std::initializer_list<QWidget*>{lblDataInicial, edtDataInicial, lblDataFinal, edtDataFinal})
        if (w) w->setVisible(periodo);
    for (QWidget* w : std::initializer_list<QWidget*>{lblCampos, cbxCampos, lblTipoConsulta, cboxTipoConsulta, lblPesquisa, edtPesquisa})
        if (w) w->setVisible(!periodo);
}

// Builds the part of the condition that does not depend on dates. The column search applies only
// in "Campos" mode, so text left in the hidden edit does not narrow a period search; the action
// and the company apply in both modes.
SqlFragment TfLog::CondicaoPesquisa() const
{
    SqlFragment cond;
    if (rgTipoPesquisa->checkedId() == 1) {
        const int i = cbxCampos->currentIndex();
        if (i >= 0 && i < int(std::size(kCamposLog))) {
            // Column and typed text are both put in upper case, so case does not matter: position
            // 2 with "maria" compares upper(U.Nome) with MARIA.
            const QString coluna = QStringLiteral("upper(%1)").arg(QString::fromLatin1(kCamposLog[i].coluna));
            const QString texto = edtPesquisa->text().toUpper();
            switch (cboxTipoConsulta->currentIndex()) {
            case 0: cond.andWhere(coluna + QStringLiteral(" = ?"), texto + QLatin1Char(' ')); break;
            case 1: cond.append(SqlParametros::CondicaoLike(coluna, texto, false)); break;
            case 2: cond.append(SqlParametros::CondicaoLike(coluna, texto, true)); break;
            default: break;
            }
        }
    }
    const int a = cbxAcao->currentIndex();
    // "Nenhum" at position 0 adds nothing; position 2 binds U as the value for the mark.
    if (a > 0 && a < int(std::size(kLetras))) cond.andWhere(QStringLiteral("upper(L.ACAO) = ?"), QString::fromLatin1(kLetras[a]));
    // Added unconditionally, so every search stays within the current company.
    cond.andWhere(QStringLiteral("l.id_empresa = ?"), DMClient->idEmpresa_DM);
    return cond;
}

void TfLog::bbLocalizarClick()
{
    const QDate inicio = edtDataInicial->date();
    const QDate fim = edtDataFinal->date();
    // The order of the dates matters only while they are in use; equal dates pass and search a
    // single day.
    if (rgTipoPesquisa->checkedId() != 1 && inicio > fim) {
        ShowMessage(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        edtDataInicial->setFocus();
        return;
    }
    // The search by a column runs over every day: its dates are not on the screen.
    const bool porCampo = rgTipoPesquisa->checkedId() == 1;
    DMClient->LogPeriodo(porCampo ? QDate() : inicio, porCampo ? QDate() : fim, CondicaoPesquisa());
    AtualizaQuantidadeRegistros();
    // Called directly as well, so the details match the new result whichever signals the data set
    // sent during the search.
    mostraDetalhe();
}
