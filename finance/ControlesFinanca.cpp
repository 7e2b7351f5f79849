#include "finance/ControlesFinanca.h"

#include <QDateEdit>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "platform/Clock.h"
#include "platform/Formats.h"

namespace controles_financa {

QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

QLabel* RotuloValor(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    l->setFrameShape(QFrame::StyledPanel);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QDateEdit* CampoData(QWidget* pai, const char* nome)
{
    auto* d = new QDateEdit(Clock::Today(), pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

QTableView* Grade(QWidget* pai, const char* nome)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->setVisible(false);
    return g;
}

QLineEdit* CaixaValor(QWidget* pai, const char* nome, bool leitura, int largura, const char* texto)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(leitura);
    e->setText(QString::fromLatin1(texto));
    if (largura > 0) e->setMaximumWidth(largura);
    return e;
}

Money LeValor(const QLineEdit* e)
{
    Money m;
    if (!TryStrToCurr(e->text().trimmed(), m)) return Money();
    return m;
}

QString TextoValor(Money m) { return FormatCurr(QStringLiteral("0.00"), m.roundedHalfUp(2)); }
QString TextoTaxa(Money m) { return FormatCurr(QStringLiteral("0.0000"), m.rounded(4, Rounding::HalfAwayFromZero)); }

}  // namespace controles_financa
