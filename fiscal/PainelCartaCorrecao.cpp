/*
 * Builds widgets for a correction letter panel: a read-only grid, and the text box with its row of
 * buttons. It connects no signals and loads no data; the caller attaches the behaviour through the
 * returned widgets and the button pointers filled in Botoes.
 */
#include "fiscal/PainelCartaCorrecao.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace PainelCartaCorrecao {

// The grid is owned by `pai` but put in no layout and given no model; both are left to the caller.
QTableView* NovaGrade(QWidget* pai, const char* nome)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QPlainTextEdit* TextoEBotoes(QWidget* pai, QVBoxLayout* l, const Botoes& b)
{
    l->addWidget(new QLabel(QStringLiteral("Texto da correção"), pai));
    auto* edt = new QPlainTextEdit(pai);
    edt->setObjectName(QStringLiteral("edtCCe"));
    edt->setReadOnly(true);
    edt->setMaximumHeight(90);
    l->addWidget(edt);
    auto* botoes = new QHBoxLayout;
    // Writes each new button through the reference held in Botoes, so the caller's own pointers
    // are set even though `b` is const.
    const auto botao = [&](QPushButton*& p, const QString& texto, const char* nome) {
        p = new QPushButton(texto, pai);
        p->setObjectName(QString::fromLatin1(nome));
        botoes->addWidget(p);
    };
    botao(b.inserir, QStringLiteral("Inserir"), "BtnInserirCCe");
    botao(b.alterar, QStringLiteral("Alterar"), "btnAlterarCCe");
    botao(b.excluir, QStringLiteral("Excluir"), "btnExcluirCCe");
    botao(b.salvar, QStringLiteral("Salvar"), "sbSalvarCCe");
    botao(b.cancelar, QStringLiteral("Cancelar"), "sbCancelarCCe");
    botao(b.enviar, QStringLiteral("Enviar CC-e"), "ebEnviarCCe");
    botao(b.visualizar, QStringLiteral("Visualizar CC-e"), b.nomeVisualizar);
    // Must follow the call that creates the button, as the pointer is filled there.
    b.visualizar->setEnabled(false);
    botoes->addStretch();
    l->addLayout(botoes);
    return edt;
}

}  // namespace PainelCartaCorrecao
