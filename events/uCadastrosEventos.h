// The small registrations of the buffet business: halls and places of the parties (with the
// booking history of each hall), party themes, event types, the units of the extra menu
// items and the extra menu items themselves. Themes, event types and extra menu items are
// those of the current company; halls and units are shared.
#pragma once

#include <QDate>

#include "formparts/uCadTabela.h"

class QDateEdit;
class QPushButton;
class QTableView;
class TDBComboLookup;
class TDBMemo;

// What the hall, theme and event-type forms share: the print of the list from the query page
// and of the shown record alone from the register page.
class TfCadEventosTabela : public TfCadTabela {
    Q_OBJECT
public:
    using TfCadTabela::TfCadTabela;

protected:
    // The list report registered under `classe`.
    void ImprimeLista(const QString& classe);
    // A hall, theme or event type that a booking or an order names is not deleted: the
    // calendar and the order would lose it.
    bool ExcluiDependentes() override;
    // The columns of bookings and orders that name the registration ("TABELA.COLUNA").
    QStringList usos_;
};

class TfCadLocalSalaoEvento : public TfCadEventosTabela {
    Q_OBJECT
public:
    explicit TfCadLocalSalaoEvento(QWidget* parent = nullptr);

    TDBEdit* DBEditNome = nullptr;
    TDBComboLookup* dblIDMunicipio = nullptr;
    TDBEdit* DBEditUF = nullptr;
    TDBMemo* DBMemoObs = nullptr;
    QLabel* lblSalao = nullptr;
    QDateEdit* dtpInicio_Agenda = nullptr;
    QDateEdit* dtpFim_Agenda = nullptr;
    QPushButton* sbFiltrar = nullptr;
    QTableView* GridAgenda = nullptr;

    // The bookings of the current hall in the period of the pickers.
    void Pesquisar_Agendamento_Eventos();

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void pagCadastroShow() override;
    void sbFiltrarClick();
    void dblIDMunicipioExit();

private:
    void ConfigurarBotoesHistorico();
    void mostraAbas(bool historico);
    void navega(void (TfFormBase::*passo)());
};

class TfCadTemaEvento : public TfCadEventosTabela {
    Q_OBJECT
public:
    explicit TfCadTemaEvento(QWidget* parent = nullptr);
    TDBEdit* DBEditDescricao = nullptr;

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
};

class TfCadTipoEvento : public TfCadEventosTabela {
    Q_OBJECT
public:
    explicit TfCadTipoEvento(QWidget* parent = nullptr);
    TDBEdit* DBEditDescricao = nullptr;

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
};

class TfCadBuffet_Inf_UnidadeCardapio : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadBuffet_Inf_UnidadeCardapio(QWidget* parent = nullptr);
    TDBEdit* DBEditUnidade = nullptr;

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;

protected:
    // A unit an extra menu item names is not deleted.
    bool ExcluiDependentes() override;
};

class TfCadBuffet_inf_cadapio_adic : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadBuffet_inf_cadapio_adic(QWidget* parent = nullptr);
    TDBEdit* DBEditDescricao = nullptr;
    TDBEdit* DBEditValor = nullptr;
    TDBComboLookup* DBLCBoxUnidadeMedida = nullptr;

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;

protected:
    void RecarregaLista() override;
    // An extra menu item an order holds is not deleted.
    bool ExcluiDependentes() override;
};
