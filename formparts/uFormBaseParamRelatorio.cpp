/*
 * Gives report parameter forms their period row, buttons and key handling, and the steps their
 * actions share. Button clicks enter the virtual handlers through RunHandler, and a handler that
 * finds a bad period, a bad code or an empty result stops the whole action with Abort. The flag
 * closed_ ties each showing to one FormClose, whichever way the form goes away. The combo helpers
 * keep a list of ids beside the combo, and the two are matched by index alone.
 */
#include "formparts/uFormBaseParamRelatorio.h"
#include "shell/base/uGradeExportacaoOffice.h"
#include "data/ListasConfiguracao.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DateTime.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/FimDeFormulario.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/util/uFuncoes.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QEvent>
#include <QVBoxLayout>

namespace {

// Entering the box, wherever it was clicked, starts at the day: a date typed as its digits
// fills day, month and year in turn.
class DiaPrimeiro : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            auto* d = static_cast<QDateTimeEdit*>(o);
            // The zero delay lets the box finish its own focus handling first, which may pick
            // another section. With d as the context, the call is dropped if the box is destroyed
            // in between.
            QTimer::singleShot(0, d, [d] { d->setSelectedSection(QDateTimeEdit::DaySection); });
        }
        // The event is only observed, so the box still receives it.
        return false;
    }
};

QDateTimeEdit* novoSeletorData(QWidget* parent, const QString& name)
{
    auto* e = new QDateTimeEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    e->setMinimumWidth(110);
    // The filter is a child of the box and is freed with it.
    e->installEventFilter(new DiaPrimeiro(e));
    return e;
}

QPushButton* novoBotao(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Enter moves between the controls; it never presses a button by itself.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

TfFormBaseParamRelatorio::TfFormBaseParamRelatorio(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fFormBaseParamRelatorio"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setProperty("Tag", 1);

    auto* root = new QVBoxLayout(this);
    pnlFiltros = new QWidget(this);
    pnlFiltros->setObjectName(QStringLiteral("pnlFiltros"));
    layFiltros = new QVBoxLayout(pnlFiltros);
    layFiltros->setContentsMargins(0, 0, 0, 0);
    root->addWidget(pnlFiltros);

    auto* periodo = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Período de :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    dtpInicio = novoSeletorData(this, QStringLiteral("dtpInicio"));
    Label2 = new QLabel(QStringLiteral("à"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    dtpFim = novoSeletorData(this, QStringLiteral("dtpFim"));
    periodo->addWidget(Label1);
    periodo->addWidget(dtpInicio);
    periodo->addWidget(Label2);
    periodo->addWidget(dtpFim);
    periodo->addStretch();
    root->addLayout(periodo);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::StyledPanel);
    auto* botoes = new QHBoxLayout(Bevel1);
    bbVisualizar = novoBotao(Bevel1, QStringLiteral("bbVisualizar"), QStringLiteral("&Visualizar"));
    bbCancelar = novoBotao(Bevel1, QStringLiteral("bbCancelar"), QStringLiteral("&Cancelar"));
    bbGradeExportacao = novoBotao(Bevel1, QStringLiteral("bbGradeExportacao"), QStringLiteral("&Exportar Office"));
    botoes->addWidget(bbVisualizar);
    botoes->addWidget(bbCancelar);
    botoes->addWidget(bbGradeExportacao);
    root->addWidget(Bevel1);

    // This chain is also the path Enter follows, since eventFilter moves the focus with
    // focusNextChild. Controls added to it change both keys.
    setTabOrder(dtpInicio, dtpFim);
    setTabOrder(dtpFim, bbVisualizar);
    setTabOrder(bbVisualizar, bbCancelar);
    setTabOrder(bbCancelar, bbGradeExportacao);

    // The virtual call is made at click time, when the object is complete, so it reaches the
    // derived form's override.
    connect(bbVisualizar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbVisualizarClick(); }); });
    connect(bbGradeExportacao, &QPushButton::clicked, this,
            [this] { RunHandler([this] { bbGradeExportacaoClick(); }); });
    connect(bbCancelar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbCancelarClick(); }); });

    // Inside a constructor a virtual call stops at this class, so a derived override of FormCreate
    // is not reached from here.
    FormCreate();
}

TfFormBaseParamRelatorio::~TfFormBaseParamRelatorio()
{
    SilenciaFormularioEmDestruicao(this);
    // Covers a form destroyed while still shown. The derived part is already gone at this point,
    // so this class's FormClose is the one that runs.
    if (!closed_) FormClose();
}

QDate TfFormBaseParamRelatorio::DataInicio() const { return dtpInicio->dateTime().date(); }
QDate TfFormBaseParamRelatorio::DataFim() const { return dtpFim->dateTime().date(); }

void TfFormBaseParamRelatorio::FormCreate()
{
    if (DMServer) DMServer->OpenConexao();
}

// Runs at each new showing, so dates left from an earlier use are replaced by the current day.
void TfFormBaseParamRelatorio::FormShow()
{
    // Both pickers keep the time of day of the show, the end a moment after the start,
    // so that one day (the same date twice) is a valid period.
    dtpInicio->setDateTime(Clock::Now());
    dtpFim->setDateTime(Clock::Now());
}

void TfFormBaseParamRelatorio::FormClose()
{
    // An override of FormClose has to call this one: without the flag, done and closeEvent would
    // both run the closing steps.
    closed_ = true;
    LiberarMemoria();
    if (DMServer) DMServer->CloseConexao();
}

void TfFormBaseParamRelatorio::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // Running FormShow for them would reset the dates the user has typed.
    if (e->spontaneous()) return;
    closed_ = false;
    // Done at show time and not in the constructor, so that controls added by derived forms are
    // covered too.
    instalaFiltroTeclas();
    RunHandler([this] { FormShow(); });
}

void TfFormBaseParamRelatorio::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
    // For a visible dialog QDialog::closeEvent calls reject, which reaches done and runs FormClose
    // there; the flag then keeps this line from running it a second time.
    if (e->isAccepted() && !closed_) FormClose();
}

void TfFormBaseParamRelatorio::done(int r)
{
    QDialog::done(r);
    if (!closed_) FormClose();
}

void TfFormBaseParamRelatorio::instalaFiltroTeclas()
{
    // findChildren searches all levels, so the controls inside pnlFiltros and Bevel1 are included.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
}

bool TfFormBaseParamRelatorio::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly none, so Shift+Enter and Ctrl+Enter do not move the focus.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            // Enter moves on as Tab would; the key itself goes on to the control.
            focusNextChild();
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfFormBaseParamRelatorio::bbVisualizarClick()
{
    if (!ValidarPeriodo(TDateTime(dtpInicio->dateTime()), TDateTime(dtpFim->dateTime()))) {
        dtpInicio->setFocus();
        // Abort also leaves the derived handler that called this one, so no query is run for a
        // refused period. That is why derived forms call the inherited action first.
        Abort();
    }
}

void TfFormBaseParamRelatorio::bbGradeExportacaoClick()
{
    // The export applies the same period rule as the preview and stops the derived action in the
    // same way.
    if (!ValidarPeriodo(TDateTime(dtpInicio->dateTime()), TDateTime(dtpFim->dateTime()))) {
        dtpInicio->setFocus();
        Abort();
    }
}

// reject goes through done, so FormClose runs on this path as well, and the period is not checked.
void TfFormBaseParamRelatorio::bbCancelarClick() { reject(); }

void TfFormBaseParamRelatorio::ExecutaComEspera(const std::function<void()>& consulta, int esperaMs)
{
    if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()();
    // A negative argument means the form's own EsperaVelarimMs: the default call waits 500 ms,
    // while passing 0 skips the wait.
    const int ms = esperaMs < 0 ? EsperaVelarimMs : esperaMs;
    // The sleep blocks this thread without processing events, so no click is handled during the
    // wait.
    if (ms > 0) QThread::msleep(ulong(ms));
    try {
        consulta();
    } catch (...) {
        // The program is ended before the exception travels on, so a failed query does not leave
        // it running.
        if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()();
        throw;
    }
    if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()();
}

void TfFormBaseParamRelatorio::VerificaResultado(TClientDataSet* ds)
{
    // The order matters: the pointer is tested before use, and emptiness is asked only of an open
    // dataset.
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...") + '\n' + QStringLiteral("Nenhum registro a ser visualizado."));
        Abort();
    }
}

namespace {
// Declared ahead because the function below needs it before its definition; both unnamed
// namespaces are the same one within a source file.
void gradePadrao(QWidget* owner, TClientDataSet* ds);
}

void TfFormBaseParamRelatorio::MostraGradeExportacao(TClientDataSet* ds)
{
    // An emptied hook stands for the program's own grid.
    if (const auto& grade = GradeExportacaoOffice())
        grade(this, ds);
    else
        gradePadrao(this, ds);
}

std::optional<int> TfFormBaseParamRelatorio::CodigoFiltro(QLineEdit* edit)
{
    // " 12 " gives 12 and "*" gives no value, while "12a" or an empty edit gets the message. 0 and
    // negative numbers parse and are returned as codes.
    const QString t = edit->text().trimmed();
    if (t == QStringLiteral("*")) return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... o código informado \"%1\" não é um número inteiro.").arg(t) + '\n'
                    + QStringLiteral("Informe o código ou \"*\" para todos."));
        edit->setFocus();
        Abort();
    }
    return v;
}

QString TfFormBaseParamRelatorio::DescricaoVazia() { return QString(28, QLatin1Char('_')); }

void TfFormBaseParamRelatorio::LimpaCodigo(QLineEdit* edit, QLabel* descricao)
{
    // Either pointer may be null, in which case that half is skipped.
    if (edit) edit->setText(QStringLiteral("*"));
    if (descricao) descricao->setText(DescricaoVazia());
}

void TfFormBaseParamRelatorio::PreencheCombo(QComboBox* combo, TClientDataSet* ds, const QString& campoDescricao,
                                            std::vector<int>& lista, const QString& campoId)
{
    // Combo and lista are emptied and filled together, as IdCombo relies on equal positions: rows
    // with ids 7 and 9 give lista {0, 7, 9}, so item 2 means id 9.
    combo->clear();
    lista.clear();
    combo->addItem(QStringLiteral("Nenhum"));
    lista.push_back(0);
    if (ds) {
        if (!ds->Active()) ds->Open();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            combo->addItem(ds->FieldByName(campoDescricao).AsString());
            lista.push_back(ds->FieldByName(campoId).AsInteger());
        }
        // The dataset stays open and ends on its first row; the row it stood on before is not
        // restored.
        ds->First();
    }
    combo->setCurrentIndex(0);
}

void TfFormBaseParamRelatorio::PreencheCombo(QComboBox* combo, const std::vector<TItemLista>& itens, std::vector<int>& lista,
                                             bool comExtra)
{
    combo->clear();
    lista.clear();
    combo->addItem(QStringLiteral("Nenhum"));
    lista.push_back(0);
    for (const TItemLista& i : itens) {
        combo->addItem(comExtra ? i.texto + QLatin1Char('-') + i.extra : i.texto);
        // An id that is not a number becomes 0, which IdCombo returns for "Nenhum" too.
        lista.push_back(i.id.toInt());
    }
    combo->setCurrentIndex(0);
}

QString TfFormBaseParamRelatorio::TextoCombo(const QComboBox* combo)
{
    // The index is tested because an editable combo can hold typed text with no item chosen.
    return combo->currentIndex() >= 0 ? combo->currentText() : QString();
}

TfFormBaseParamRelatorio::TLinhaCodigo TfFormBaseParamRelatorio::AdicionaLinhaCodigo(QGridLayout* grade, int linha,
                                                                                     const QString& rotulo, bool editavel)
{
    TLinhaCodigo c;
    grade->addWidget(new QLabel(rotulo, pnlFiltros), linha, 0);
    auto* l = new QHBoxLayout;
    c.codigo = new QLineEdit(QStringLiteral("*"), pnlFiltros);
    c.codigo->setMaximumWidth(80);
    // Read-only stops typing only; setText still works, so the reset button and a lookup can
    // change the code.
    c.codigo->setReadOnly(!editavel);
    c.localiza = new QPushButton(QStringLiteral("..."), pnlFiltros);
    c.localiza->setMaximumWidth(28);
    c.localiza->setAutoDefault(false);
    c.descricao = new QLabel(DescricaoVazia(), pnlFiltros);
    // With the width ignored, a long description takes the space that is left instead of widening
    // the form.
    c.descricao->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    c.paraTodos = new QPushButton(QStringLiteral("( * ) Para Todos"), pnlFiltros);
    c.paraTodos->setFlat(true);
    c.paraTodos->setAutoDefault(false);
    l->addWidget(c.codigo);
    l->addWidget(c.localiza);
    l->addWidget(c.descricao, 1);
    l->addWidget(c.paraTodos);
    // The caption is in column 0 and the controls share one cell spanning columns 1 to 3, so
    // captions line up from row to row.
    grade->addLayout(l, linha, 1, 1, 3);
    // The struct is captured by value because the local one ends with this method; the controls it
    // points to belong to pnlFiltros. The lookup button is left for the caller to connect.
    connect(c.paraTodos, &QPushButton::clicked, this, [c] { LimpaCodigo(c.codigo, c.descricao); });
    return c;
}

int TfFormBaseParamRelatorio::IdCombo(const QComboBox* combo, const std::vector<int>& lista)
{
    const int i = combo->currentIndex();
    // Index 0 is "Nenhum" and -1 is no choice, so both give 0, as does an index beyond the end of
    // lista.
    return i > 0 && i < int(lista.size()) ? lista[size_t(i)] : 0;
}

// ------------------------------------------------------------------ export grid

namespace {

void gradePadrao(QWidget* owner, TClientDataSet* ds)
{
    // The grid lives on the stack although it has a parent: it is destroyed when the modal call
    // returns, before its owner.
    TfGradeExportacaoOffice grade(owner);
    grade.SetDataSet(ds);
    Dialogs().ShowModal(&grade);
}

} // namespace

std::function<void(QWidget*, TClientDataSet*)>& GradeExportacaoOffice()
{
    // The reference leads to one function object for the whole program, so assigning to it changes
    // the grid for all parameter forms.
    static std::function<void(QWidget*, TClientDataSet*)> f = gradePadrao;
    return f;
}
