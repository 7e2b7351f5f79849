/*
 * Shows a run of consecutive dataset rows as stacked panels, with a scroll bar over the rest. The
 * constructor builds the labels once; afterwards segueAtual settles the first visible row in topo_
 * and atualiza fills the labels from the table model. Dataset and model signals lead to one of
 * these two, while the scroll bar and the wheel change topo_ without moving the current row. A
 * click goes the other way: it sets the dataset's record number, and the panels follow through
 * currentChanged.
 */
#include "shell/base/PainelGrade.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"

// The dataset is used without a null test and is not owned here, so it must exist before this
// widget and outlive it. The model is a child and goes with the widget.
TPainelGrade::TPainelGrade(TClientDataSet* ds, int paineis, std::vector<Linha> linhas, QWidget* parent)
    : QFrame(parent), ds_(ds), model_(new TDataSetTableModel(ds, this)), linhas_(std::move(linhas))
{
    setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(2, 2, 2, 2);
    // The panels share the height there is (see minimumSizeHint).
    h->setSizeConstraint(QLayout::SetNoConstraint);
    auto* v = new QVBoxLayout;
    v->setSpacing(2);
    h->addLayout(v, 1);
    rolagem_ = new QScrollBar(Qt::Vertical, this);
    rolagem_->setObjectName(QStringLiteral("rolagem"));
    h->addWidget(rolagem_);
    for (int p = 0; p < paineis; ++p) {
        Painel painel{new QFrame(this), {}};
        painel.quadro->setObjectName(QStringLiteral("painel%1").arg(p));
        painel.quadro->setFrameShape(QFrame::Panel);
        painel.quadro->setFrameShadow(QFrame::Raised);
        painel.quadro->setAutoFillBackground(true);
        painel.quadro->installEventFilter(this);
        auto* g = new QGridLayout(painel.quadro);
        g->setContentsMargins(4, 1, 4, 1);
        g->setVerticalSpacing(0);
        // A title line takes the whole width; the others go three by three after it.
        int linha = 0, col = 0;
        // Six grid columns hold three pairs: with col at 1 the caption goes to column 2 and its
        // value to column 3. A title line that follows a partly filled row first steps to a new
        // one, or it would land on cells already in use.
        for (const Linha& l : linhas_) {
            auto* valor = new QLabel(painel.quadro);
            valor->setObjectName(QStringLiteral("%1_%2").arg(l.campo).arg(p));
            if (l.legenda.isEmpty()) {
                QFont f = valor->font();
                f.setBold(true);
                valor->setFont(f);
                if (col) { ++linha; col = 0; }
                g->addWidget(valor, linha++, 0, 1, 6);
            } else {
                g->addWidget(new QLabel(l.legenda, painel.quadro), linha, col * 2);
                g->addWidget(valor, linha, col * 2 + 1);
                if (++col == 3) { ++linha; col = 0; }
            }
            painel.valores.push_back(valor);
        }
        for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
        v->addWidget(painel.quadro, 1);
        paineis_.push_back(painel);
    }
    connect(rolagem_, &QScrollBar::valueChanged, this, [this](int v) {
        topo_ = v;
        atualiza();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { segueAtual(); });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { segueAtual(); });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { segueAtual(); });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { segueAtual(); });
    // Changed values leave the number of rows alone, so a redraw is enough and a view the user has
    // scrolled stays where it is.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { atualiza(); });
    connect(ds_, &TClientDataSet::currentChanged, this, [this] { segueAtual(); });
    connect(ds_, &TClientDataSet::structureChanged, this, [this] { segueAtual(); });
    segueAtual();
}

int TPainelGrade::coluna(const QString& campo) const
{
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int f = model_->FieldIndexOfColumn(c);
        if (f >= 0 && f < ds_->FieldCount() && ds_->Fields(f).FieldName().compare(campo, Qt::CaseInsensitive) == 0) return c;
    }
    return -1;
}

int TPainelGrade::LinhaDoPainel(int painel) const
{
    // With topo_ at 4, panel 2 shows row 6; if the model has only 6 rows (0 to 5) the answer is
    // -1.
    const int linha = topo_ + painel;
    return painel >= 0 && painel < Paineis() && linha < model_->rowCount() ? linha : -1;
}

QString TPainelGrade::Texto(int painel, int linha) const
{
    if (LinhaDoPainel(painel) < 0 || linha < 0 || linha >= int(linhas_.size())) return QString();
    return paineis_[size_t(painel)].valores[size_t(linha)]->text();
}

void TPainelGrade::SelecionaPainel(int painel)
{
    const int linha = LinhaDoPainel(painel);
    // Rows count from 0 and record numbers from 1, so row 6 becomes record 7.
    if (linha >= 0 && ds_->Active()) ds_->SetRecNo(linha + 1);
}

// The current row kept in sight, then the panels drawn again.
void TPainelGrade::segueAtual()
{
    const int total = ds_->Active() ? model_->rowCount() : 0;
    const int maximo = std::max(0, total - Paineis());
    const int atual = ds_->Active() ? ds_->RecNo() - 1 : -1;
    // With 4 panels, 10 rows and row 7 current, maximo is 6; from topo_ 0 the current row lies
    // below the view, so topo becomes 7 - 4 + 1 = 4 and rows 4 to 7 show.
    int topo = std::min(topo_, maximo);
    if (atual >= 0 && atual < topo) topo = atual;
    if (atual >= topo + Paineis()) topo = atual - Paineis() + 1;
    // setRange and setValue would otherwise emit valueChanged and redraw before topo_ is settled.
    const QSignalBlocker bloqueio(rolagem_);
    rolagem_->setRange(0, maximo);
    rolagem_->setPageStep(Paineis());
    rolagem_->setValue(topo);
    topo_ = topo;
    atualiza();
}

void TPainelGrade::atualiza()
{
    const int atual = ds_->Active() ? ds_->RecNo() - 1 : -1;
    std::vector<int> colunas;
    // The columns are looked up once for each redraw; a field the model does not have gives -1 and
    // its label stays empty.
    for (const Linha& l : linhas_) colunas.push_back(coluna(l.campo));
    for (int p = 0; p < Paineis(); ++p) {
        const int linha = LinhaDoPainel(p);
        Painel& painel = paineis_[size_t(p)];
        // A panel with no row stays in its place, empty, as the grid keeps its height.
        for (size_t i = 0; i < painel.valores.size(); ++i) {
            const QString texto = linha >= 0 && colunas[i] >= 0
                ? model_->data(model_->index(linha, colunas[i])).toString()
                : QString();
            painel.valores[i]->setText(texto);
        }
        // The captions are labels too, so an empty panel hides them along with the values.
        for (QLabel* l : painel.quadro->findChildren<QLabel*>()) l->setVisible(linha >= 0);
        painel.quadro->setBackgroundRole(linha >= 0 && linha == atual ? QPalette::AlternateBase : QPalette::Window);
        painel.quadro->setFrameShadow(linha >= 0 && linha == atual ? QFrame::Sunken : QFrame::Raised);
    }
}

bool TPainelGrade::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress)
        for (int p = 0; p < Paineis(); ++p)
            if (o == paineis_[size_t(p)].quadro) SelecionaPainel(p);
    return QFrame::eventFilter(o, e);
}

void TPainelGrade::wheelEvent(QWheelEvent* e)
{
    // One wheel notch is 120 units: turning up gives +120 and lowers the first row by 1. The
    // scroll bar keeps the value inside its range.
    rolagem_->setValue(rolagem_->value() - e->angleDelta().y() / 120);
    e->accept();
}

QSize TPainelGrade::minimumSizeHint() const
{
    // Enough for a panel or two; the window gives the grid the rest.
    return QSize(300, 160);
}
