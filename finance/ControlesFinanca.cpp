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

Money LeValor(const QLineEdit* e) { return ValorDigitado(e->text(), 4); }

QString TextoValor(Money m) { return FormatCurr(QStringLiteral("0.00"), m.roundedHalfUp(2)); }
QString TextoTaxa(Money m) { return FormatCurr(QStringLiteral("0.0000"), m.rounded(4, Rounding::HalfAwayFromZero)); }

EncargosReceber::Encargos LeEncargos(const CaixasEncargos& c)
{
    const auto le = [](const QLineEdit* e) { return e ? LeValor(e) : Money(); };
    EncargosReceber::Encargos e;
    e.saldo = le(c.saldo);
    e.juros = le(c.juros);
    e.multa = le(c.multa);
    e.outros = le(c.outros);
    e.honorarios = le(c.honorarios);
    e.desconto = le(c.desconto);
    e.txJuros = le(c.txJuros);
    e.txMulta = le(c.txMulta);
    e.txOutros = le(c.txOutros);
    e.txHonorarios = le(c.txHonorarios);
    e.txDesconto = le(c.txDesconto);
    return e;
}

void MostraEncargos(const CaixasEncargos& c, const EncargosReceber::Encargos& e)
{
    const auto valor = [](QLineEdit* b, Money m) { if (b) b->setText(TextoValor(m)); };
    const auto taxa = [](QLineEdit* b, Money m) { if (b) b->setText(TextoTaxa(m)); };
    valor(c.juros, e.juros);
    valor(c.multa, e.multa);
    valor(c.outros, e.outros);
    valor(c.honorarios, e.honorarios);
    valor(c.desconto, e.desconto);
    taxa(c.txJuros, e.txJuros);
    taxa(c.txMulta, e.txMulta);
    taxa(c.txOutros, e.txOutros);
    taxa(c.txHonorarios, e.txHonorarios);
    taxa(c.txDesconto, e.txDesconto);
}

}  // namespace controles_financa
