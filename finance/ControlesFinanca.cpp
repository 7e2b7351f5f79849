/*
 * Builds the widgets of the money forms and carries amounts between their text boxes and
 * EncargosReceber::Encargos. A form creates its boxes here and lists them in a CaixasEncargos,
 * which LeEncargos, EncargosLegiveis and MostraEncargos then share, skipping null boxes. Reading
 * is lenient, an unreadable text counting as zero, so the legibility check has to pass before the
 * figures read are stored. No state is kept here: the boxes hold the values, and each widget
 * belongs to the parent it is given.
 */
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
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"

namespace controles_financa {

QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Inside a QDialog push buttons are auto-default, so Enter typed in an amount box would
    // otherwise press one of them.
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
    // Changing a copy of the label's own font keeps its family and size; only the weight differs.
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

Money LeValor(const QLineEdit* e, int decimais) { return ValorDigitado(e->text(), decimais); }

// Boxes are checked in list order and the check stops at the first bad one, so the user gets one
// message at a time and the caller's order decides which.
bool ValoresLegiveis(std::initializer_list<std::pair<QLineEdit*, int>> caixas)
{
    for (const auto& [e, decimais] : caixas) {
        if (!e) continue;
        Money lido;
        QString erro;
        if (LeValorDigitado(e->text(), lido, decimais, &erro)) continue;
        // Never taken as zero nor rounded: what was typed is what would be booked.
        BringApplicationToFront();
        ShowMessage(erro + QStringLiteral("\nCorrija o valor antes de confirmar."));
        // A read-only or disabled box can fail too, but focus there would not let the user correct
        // it.
        if (!e->isReadOnly() && e->isEnabled()) e->setFocus();
        return false;
    }
    return true;
}

// Rounding before formatting keeps the text within kCasasValor decimals, so 1.005 shows as 1.01.
QString TextoValor(Money m) { return FormatCurr(QStringLiteral("0.00"), m.roundedHalfUp(2)); }
QString TextoTaxa(Money m) { return FormatCurr(QStringLiteral("0.0000"), m.rounded(4, Rounding::HalfAwayFromZero)); }

EncargosReceber::Encargos LeEncargos(const CaixasEncargos& c)
{
    const auto valor = [](const QLineEdit* e) { return e ? LeValor(e, kCasasValor) : Money(); };
    const auto taxa = [](const QLineEdit* e) { return e ? LeValor(e, kCasasTaxa) : Money(); };
    // Only the balance, amounts and rates come from boxes; dias and atraso are worked out by
    // EncargosReceber::DasDatas.
    EncargosReceber::Encargos e;
    e.saldo = valor(c.saldo);
    e.juros = valor(c.juros);
    e.multa = valor(c.multa);
    e.outros = valor(c.outros);
    e.honorarios = valor(c.honorarios);
    e.desconto = valor(c.desconto);
    e.txJuros = taxa(c.txJuros);
    e.txMulta = taxa(c.txMulta);
    e.txOutros = taxa(c.txOutros);
    e.txHonorarios = taxa(c.txHonorarios);
    e.txDesconto = taxa(c.txDesconto);
    return e;
}

// The decimals paired with each box must match those LeEncargos reads it with, or a text could
// pass here and still be read as zero.
bool EncargosLegiveis(const CaixasEncargos& c)
{
    return ValoresLegiveis({{c.saldo, kCasasValor}, {c.juros, kCasasValor}, {c.multa, kCasasValor}, {c.outros, kCasasValor},
                            {c.honorarios, kCasasValor}, {c.desconto, kCasasValor}, {c.txJuros, kCasasTaxa},
                            {c.txMulta, kCasasTaxa}, {c.txOutros, kCasasTaxa}, {c.txHonorarios, kCasasTaxa},
                            {c.txDesconto, kCasasTaxa}});
}

void MostraEncargos(const CaixasEncargos& c, const EncargosReceber::Encargos& e)
{
    // setText emits textChanged but not textEdited, so a slot on textChanged runs while the later
    // boxes still hold old figures.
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
