// The buffet order form on a fixture database: package 1 "PACOTE OURO" with one price row
// (1,000.00 for 50 paying guests), package 2 without prices, booking 7 reserved ten days from
// today in hall 2, the order generator well past the booking numbers, and a main window whose
// hand-over fields open the form as the booking's "Abrir Pedido" does. Helpers complete a new
// order through its combos, write stored orders with their booking, extra menu items and
// honorees, and read back the booking row.
#pragma once

#include "tests/events/EventosFormsFixture.h"
#include "tests/support/DocumentosDeTeste.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <memory>

#include "events/uCadBuffet_Inf_Pedido.h"
#include "platform/Clock.h"
#include "formparts/CadastroControles.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uPrincipal.h"

class PedidoBuffetFixture : public EventosForms {
protected:
    void SetUp() override
    {
        EventosForms::SetUp();
        dia = Clock::Today().addDays(10);
        Pacote(1, "PACOTE OURO");
        Preco(1, 1, "SEG A QUI", "1000", 50);
        Pacote(2, "PACOTE SEM PRECO");
        Agenda(7, dia, 2, "R");
        Exec("SET GENERATOR GEN_BUFFET_INF_PEDIDO_ID TO 500");
        principal = std::make_unique<TfPrincipal>();
    }
    void TearDown() override
    {
        f.reset();
        principal.reset();
        EventosForms::TearDown();
    }
    // Opens the form as the booking's "Abrir Pedido" leaves the main window's fields.
    void Abre(int agenda, bool incluir, bool direto = false)
    {
        principal->bChamaPedidoDireto = direto;
        principal->bIncluirPedidoContrato = incluir;
        principal->iID_Agenda_idem_ID_Pedido = agenda;
        principal->iID_ClienteAgenda = 3;
        principal->iID_VendedorAgenda = 1;
        principal->iID_TipoEventoAgenda = 1;
        principal->iID_SalaoAgenda = 2;
        principal->sHorario_inicioAgenda = "14:00:00";
        principal->sHorario_fimAgenda = "18:00:00";
        principal->dtDataAgendamento = QDateTime(dia, QTime(0, 0));
        ev->Prepara_SQL_Abertura_Buffet_Inf_Pedido();
        f = Tabelas::Abre<TfCadBuffet_Inf_Pedido>("ac_eve_pedido");
    }
    TClientDataSet& D() { return *f->DsPrinc(); }
    void Poe(const char* campo, const QVariant& v) { D().FieldByName(campo).SetValue(v); }
    QString M(const char* campo) { return D().FieldByName(campo).AsMoney().toSqlText(4); }
    // Theme, package and its price chosen through their combos.
    void Completa()
    {
        Poe("ID_TEMA", 1);
        f->DBLCBoxTema->Refresh();
        f->DBLCBoxPacote->setCurrentIndex(f->DBLCBoxPacote->findText("PACOTE OURO"));
        f->DBLCBoxPacoteClick();
        ASSERT_GE(f->DBLCBoxPrecos->count(), 1);
        f->DBLCBoxPrecos->setCurrentIndex(f->DBLCBoxPrecos->count() - 1);
        f->DBLCBoxPrecosClick();
    }
    std::vector<QVariantList> Agendamento(int id)
    {
        return Rows(QStringLiteral("select FECHADO, STATUS, DATA from EVENTOS_AGENDAMENTO where ID = %1").arg(id));
    }
    int Linhas(const QString& tabela, const QString& where) { return Value("select count(*) from " + tabela + " where " + where).toInt(); }
    // Its net is the package `bruto` less `desconto`.
    void PedidoCompleto(int id, const QDate& d, const QString& status, int vendedor, const QString& bruto,
                        const QString& desconto = QStringLiteral("0"))
    {
        Agenda(id, d, 1, "C", QDate(), status);
        Pedido(id, d);
        Exec(QStringLiteral("update BUFFET_INF_PEDIDO set STATUS_PEDIDO = '%1', ID_VENDEDOR = %2, TOTALBRUTO = %3, DESCONTO = %4, "
                            "DATA = '%5' where ID = %6")
                 .arg(status).arg(vendedor).arg(bruto, desconto, d.addDays(-30).toString(Qt::ISODate)).arg(id));
        Exec(korva::test::TotaisDoDocumento(korva::test::Documento::PedidoBuffet, {id}));
    }

    // A menu item of company 1 (unit 1 "UN" made on first use).
    void Cardapio(int id, const QString& descricao, const QString& valor)
    {
        if (Value("select count(*) from BUFFET_INF_UNIDADE where ID = 1").toInt() == 0)
            Exec("INSERT INTO BUFFET_INF_UNIDADE (ID, UNIDADE_MEDIDA) VALUES (1, 'UN')");
        Exec(QStringLiteral("INSERT INTO BUFFET_INF_CARDAPIO (ID, ID_EMPRESA, ID_UNIDADE, DESCRICAO, VALOR) VALUES (%1, 1, 1, '%2', %3)")
                 .arg(id).arg(descricao, valor));
    }
    // An extra menu row of a stored order ("S" courtesy, "N" charged).
    void Adicional(int pedido, int cardapio, const QString& quantidade, const QString& valor, const QString& cortesia)
    {
        Exec(QStringLiteral("INSERT INTO BUFFET_INF_PED_CARD_ADIC (ID_PEDIDO, ID_EMPRESA, ID_CARDAPIO, QUANTIDADE, VALOR, CORTESIA) "
                            "VALUES (%1, 1, %2, %3, %4, '%5')")
                 .arg(pedido).arg(cardapio).arg(quantidade, valor, cortesia));
    }
    // An honoree of a stored order (client 3).
    void Homenageado(int pedido, int id, const QString& nome)
    {
        Exec(QStringLiteral("INSERT INTO BUFFET_INF_HOMENAGEADOS (ID, ID_EMPRESA, ID_BUFFET_INF_PEDIDO, ID_CLIENTE, ID_PARENTESCO, NOME) "
                            "VALUES (%1, 1, %2, 3, 1, '%3')")
                 .arg(id).arg(pedido).arg(nome));
    }

    QDate dia;
    std::unique_ptr<TfPrincipal> principal;
    std::unique_ptr<TfCadBuffet_Inf_Pedido> f;
};
