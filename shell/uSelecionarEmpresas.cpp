/*
 * Fills a grid with companies and makes the chosen row the current company. SelecionarEmpresas
 * drives it: Carrega loads the list, the dialog runs modally, and the choice comes back as the
 * current record of DMClient->cdsEmpresaConsulta, not as a field of the dialog. That dataset is
 * shared and outlives the dialog, so nothing may move its cursor between the accept and the
 * reading of ID. ListaPorUsuario decides both which query Carrega runs and whether EmpresaLiberada
 * has to look for a released company.
 */
#include "shell/uSelecionarEmpresas.h"
#include "shell/Halt.h"
#include "shell/ProgressGuard.h"
#include "shell/uPrincipal.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

TfSelecionarEmpresas::TfSelecionarEmpresas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fSelecionarEmpresas"));
    setWindowTitle(QStringLiteral("SELECIONAR EMPRESAS "));
    resize(720, 360);
    auto* v = new QVBoxLayout(this);
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setAlternatingRowColors(true);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    // The filter sees the grid's keys before the grid does, which lets Enter accept the row.
    Grid->installEventFilter(this);
    v->addWidget(Grid);
    auto* h = new QHBoxLayout;
    h->addStretch();
    bbSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    bbSelecionar->setObjectName(QStringLiteral("bbSelecionar"));
    bbSelecionar->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    h->addWidget(bbSelecionar);
    h->addWidget(bbCancelar);
    v->addLayout(h);
    TimerAtualizaTela = new QTimer(this);
    // Fires every 10 ms, but only while the dialog is visible: showEvent starts it and hideEvent
    // stops it.
    TimerAtualizaTela->setInterval(10);
    connect(TimerAtualizaTela, &QTimer::timeout, this, [] { BringApplicationToFront(); });
    connect(bbSelecionar, &QPushButton::clicked, this, &TfSelecionarEmpresas::bbSelecionarClick);
    connect(bbCancelar, &QPushButton::clicked, this, &TfSelecionarEmpresas::bbCancelarClick);
    connect(Grid, &QTableView::doubleClicked, this, &TfSelecionarEmpresas::bbSelecionarClick);
    if (DMClient && DMClient->cdsEmpresaConsulta) {
        BindGrid(Grid, DMClient->cdsEmpresaConsulta);
        // Only the four columns of the list.
        FixaColunasTituladas(Grid, DMClient->cdsEmpresaConsulta,
                             {{"ID", "ID"}, {"NOMEFANTASIA", "Nome Fantasia"}, {"RAZAOSOCIAL", "Razão Social"}, {"CNPJ", "CNPJ"}});
    }
}

void TfSelecionarEmpresas::Carrega()
{
    if (!DMClient) return;
    {
        // Lives to the end of this block, so the guard is gone before the grid takes the focus.
        TProgressGuard espera;
        // The first company's general settings say whether the list is limited to the user's companies.
        DMClient->SelecionaConfig_Gerais_Empresa(DMClient->ID_Empresa_Unica_SDS());
        if (ListaPorUsuario()) DMClient->SelecionaEmpresaConsultaPorUsuario(DMClient->IDUsuario);
        else DMClient->SelecionaEmpresaConsulta();
        TClientDataSet& lista = *DMClient->cdsEmpresaConsulta;
        // A filter left on the shared dataset would hide companies from the list.
        lista.SetFiltered(false);
        if (lista.Active()) {
            // Start on the first row, then move to the company already in use; with idEmpresa_DM =
            // 3 the row with ID 3 is sought, with 0 the first row stays.
            lista.First();
            if (DMClient->idEmpresa_DM != 0) lista.Locate(QStringLiteral("ID"), DMClient->idEmpresa_DM);
        }
    }
    Grid->setFocus();
    BringApplicationToFront();
}

bool TfSelecionarEmpresas::ListaPorUsuario()
{
    if (!DMClient) return false;
    const QVariant usar = DMClient->ConsultaValor(
        QStringLiteral("select USAR_EMPRESAS_USUARIO from CONFIGURACOES_GERAIS where ID_EMPRESA = ?"),
        {DMClient->ID_Empresa_Unica_SDS()}, QStringLiteral("Seleciona Configurações Gerais Empresa..."));
    // "S" and "S " limit the list; "N", a lowercase "s" or a null value leave it open to every
    // company.
    return !usar.isNull() && usar.toString().trimmed() == QLatin1String("S");
}

bool TfSelecionarEmpresas::EmpresaLiberada(int idUsuario, int idEmpresa)
{
    // Past this line DMClient is not null, since ListaPorUsuario answers false without it.
    if (!ListaPorUsuario()) return true;
    const QVariant n = DMClient->ConsultaValor(
        QStringLiteral("select count(*) from USUARIO_EMPRESAS where ID_USUARIO = ? and ID_EMPRESA = ?"), {idUsuario, idEmpresa},
        QStringLiteral("Empresa Consulta"));
    // One matching row is enough; a count of 0 or an invalid result refuses the company.
    return n.isValid() && n.toInt() > 0;
}

void TfSelecionarEmpresas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    TimerAtualizaTela->start();
}

void TfSelecionarEmpresas::hideEvent(QHideEvent* e)
{
    TimerAtualizaTela->stop();
    QDialog::hideEvent(e);
}

bool TfSelecionarEmpresas::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Grid && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            bbSelecionarClick();
            // Consumes the key, so Enter accepts the dialog once and goes no further.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Shared by the button, a double click and Enter in the grid; it also accepts an empty list, which
// SelecionarEmpresas turns into id 0.
void TfSelecionarEmpresas::bbSelecionarClick()
{
    done(QDialog::Accepted);
}

void TfSelecionarEmpresas::bbCancelarClick()
{
    done(QDialog::Rejected);
}

void TfSelecionarEmpresas::SelecionarEmpresas(TfPrincipal& principal)
{
    principal.FecharPaginas();
    bool cancelado = false;
    {
        TfSelecionarEmpresas dlg(&principal);
        dlg.Carrega();
        // Any result other than Accepted counts as a cancel.
        cancelado = Dialogs().ShowModal(&dlg) != QDialog::Accepted;
    }
    if (cancelado) Halt(0);  // the program ends, also after the start-up
    TClientDataSet* lista = DMClient ? DMClient->cdsEmpresaConsulta : nullptr;
    if (lista && lista->Active()) {
        // The dialog is already destroyed here; the row it left current gives the id, so a row
        // with ID 5 leads to DefineEmpresaAtual(5).
        const int id = lista->IsEmpty() ? 0 : lista->FieldByName(QStringLiteral("ID")).AsInteger();
        principal.DefineEmpresaAtual(id);
    } else {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nEmpresa não foi selecionada corretamente."));
    }
    principal.DefineCaptionRibbon(QStringLiteral("Korva - Administração Comercial"));
}
