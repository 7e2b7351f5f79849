// "Agendamento de Eventos": the bookings of the buffet. One row of EVENTOS_AGENDAMENTO
// reserves a hall for a date for a client, with a salesperson, an event type, the hours, a
// deadline for confirmation and a status ("R" reserved, "C" confirmed, "X" deadline passed).
// The register page shows beside the booking a month calendar with the other bookings of
// the chosen date; the query page lists the bookings of a period with filters. "Abrir
// Pedido" hands a confirmed booking to the buffet order form through the hand-over fields
// of the main window.
//
// The save runs the hall test and writes the booking in one transaction that first locks
// the hall's row: two stations saving the same hall and day are served one after the
// other, and the second sees the first one's booking.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <vector>

#include "data/SqlFragment.h"
#include "platform/Exceptions.h"
#include "shell/base/uFormBase.h"

class QCalendarWidget;
class QDateEdit;
class QGroupBox;
class QRadioButton;
class TDBComboLookup;
class TDBMemo;
class TDM_Eventos_Client;

// A hall row another transaction holds or changed meanwhile: the whole save may be tried
// again in a new transaction.
class EConflitoSalao : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// Inside the transaction active on `db`: locks the hall's row until the transaction ends.
// Raises EConflitoSalao for a lock conflict, EDatabaseError for any other failure.
void BloqueiaSalao(QSqlDatabase db, int idSalao);

class TfCadAgendamento_Enventos : public TfFormBase {
    Q_OBJECT
public:
    explicit TfCadAgendamento_Enventos(QWidget* parent = nullptr);

    // ---- register page
    TDBComboLookup* DBlcboxCliente = nullptr;
    QPushButton* bbLocalizaCliente = nullptr;
    QPushButton* bbIncluirCliente = nullptr;
    QPushButton* bbCompletarCadastroCliente = nullptr;
    TDBComboLookup* DBlcboxVendedor = nullptr;
    TDBComboLookup* DBlcboxTipoEvento = nullptr;
    TDBComboLookup* DBlcboxLocalSalao = nullptr;
    TDBEdit* JvDBDateEditData = nullptr;
    TDBEdit* jvDBDataReserva = nullptr;
    TDBEdit* DBEditHorarioInicio = nullptr;
    TDBEdit* DBEditHorarioFim = nullptr;
    TDBMemo* DBMemoObs = nullptr;
    QGroupBox* DBrgStatus = nullptr;
    QRadioButton* rbReservado = nullptr;
    QRadioButton* rbConfirmado = nullptr;
    QRadioButton* rbPrazoVencido = nullptr;
    QLabel* lblFechado = nullptr;
    QLabel* lblDataAlt = nullptr;
    QCalendarWidget* CalendarioAgenda = nullptr;
    QTableView* GridMesmaData = nullptr;
    // ---- query page
    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFinal = nullptr;
    QComboBox* cboxTipoEvento = nullptr;
    QComboBox* cboxLocalSalao = nullptr;
    QComboBox* cboxStatus = nullptr;
    // "Abrir Pedido", on the toolbar's spare button.
    QAction* ac_agev_pedido = nullptr;

    // The order form's class name in the form factory.
    static QString ClasseFormPedido() { return QStringLiteral("TfCadBuffet_Inf_Pedido"); }
    // The pause (ms) the please-wait window gets to paint; tests shorten it.
    static int EsperaMs;

    // The hall test: true (after the warning) when another booking of the company holds the
    // chosen hall on the event date.
    bool Verificar_Ja_Existe_Agendamento_Local();
    // The other bookings of the company in the booking's hall on its day (only read).
    int AgendamentosDoSalaoNoDia();
    // The reservations of the company in the period whose deadline has passed become "X".
    void MarcarReservasVencidas();
    // The bookings of the calendar's date beside the calendar.
    void PesquisandoAgenda_ClickCalendario();

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void bbLocalizarClick() override;
    void pagCadastroShow() override;
    void pagConsultaShow() override;
    void ac_agev_pedidoExecute();
    void bbLocalizaClienteClick();
    void bbIncluirClienteClick();
    void bbCompletarCadastroClienteClick();
    void JvDBDateEditDataExit();
    void DBlcboxLocalSalaoClick();
    void DBrgStatusChange();

private:
    void avisaSalaoOcupado();  // the warning that another booking holds the hall that day
    TDM_Eventos_Client& ev() const;
    int idConsulta() const;       // ID_AGENDAMENTO of the query row (0: none)
    int idAgenda() const;         // ID of the booking being shown (0: none)
    bool selecionaAgenda(int id);
    void mostraPedido(bool mostrar);
    void navega(void (TfFormBase::*passo)(), void (TClientDataSet::*mover)());
    void recusa(const QString& mensagem, QWidget* foco);
    void refrescaStatus();
    void gravaAgendamento();
    bool consulta(const QDate& inicio, const QDate& fim, const SqlFragment& filtro);

    std::vector<int> ListarCampoTipoEvento;
    std::vector<int> ListarCampoLocalSalao;
    QDate ultimaInicio_, ultimaFim_;
    SqlFragment ultimoFiltro_;
    bool temConsulta_ = false;
    bool refrescando_ = false;
};
