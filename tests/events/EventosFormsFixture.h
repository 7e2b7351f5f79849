// The buffet module's forms on a new database: the buffet client fixture with two event types,
// three halls (one of company 2's theme and type beside them), the supervisor password set,
// the events data module over the database, and helpers for bookings, packages and orders.
#pragma once

#include "tests/registrations/ClienteBuffetFixture.h"

#include <QDate>

#include "data/ConfiguracoesGerais.h"
#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "events/uCadAgendamento_Enventos.h"
#include "shell/ProgressGuard.h"
#include "tests/support/SemEspera.h"
#include "tests/support/DigestoDeTeste.h"

// Kept in plain text so that tests can type it into a form; SetUp stores only its digest.
inline const QString kSenhaSupervisor = QStringLiteral("Festa#2026");

// SetUp builds on the client fixture and leaves rows with low fixed numbers, which the helpers
// below refer to directly. Packages, prices, bookings and orders are not created in advance; each
// test adds those it needs.
class EventosForms : public ClientesBuffet {
protected:
    void SetUp() override
    {
        ClientesBuffet::SetUp();
        // Both waits are static members, so they are set to zero here, before a test creates its
        // forms.
        TfCadAgendamento_Enventos::EsperaMs = 0;
        TProgressGuard::EsperaInicioPrograma = 0;
        // The digest is pasted into an SQL literal, so any apostrophe in it is doubled.
        Exec("update CONFIGURACOES_GERAIS set SENHA_MASTER = '" + korva::test::DigestoDeTeste(kSenhaSupervisor).replace("'", "''")
             + "' where ID_EMPRESA = 1");
        // Loaded after the update, so that the settings in memory include the new password.
        ConfigGerais::Carrega(1);
        // MATCHING makes this work whether or not user 5 exists already. The booking and order
        // helpers write 5 as their user.
        Exec("UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
             "VALUES (5, 1, 'ANA PAULA', 'ANAP', 'x', CURRENT_DATE) MATCHING (PKIDUSUARIO)");
        // The document types an order's closing writes its receivables with (a buffet
        // database's defaults: 1 cash ... 7 store credit).
        for (int t = 1; t <= 7; ++t)
            Exec(QStringLiteral("INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) SELECT %1, 'DOC. %1' FROM RDB$DATABASE "
                                "WHERE NOT EXISTS (SELECT 1 FROM TIPODOCUMENTO WHERE ID = %1)")
                     .arg(t));
        // One object serves both clients, so anything other than number and name is the same for
        // the two. The helpers book for client 3.
        NovoCliente c;
        c.id = 3;
        c.nome = "ANA MARIA SOUZA";
        Cliente(c);
        c.id = 4;
        c.nome = "BRUNO LIMA";
        Cliente(c);
        Exec("INSERT INTO EVENTOS_TIPO_EVENTO (ID, ID_EMPRESA, DESCRICAO) VALUES (1, 1, 'ANIVERSARIO')");
        Exec("INSERT INTO EVENTOS_TIPO_EVENTO (ID, ID_EMPRESA, DESCRICAO) VALUES (2, 1, 'CASAMENTO')");
        // Belongs to company 2, so a list that forgets to filter by company shows one type too
        // many; theme 3 does the same for themes.
        Exec("INSERT INTO EVENTOS_TIPO_EVENTO (ID, ID_EMPRESA, DESCRICAO) VALUES (3, 2, 'FORMATURA FILIAL')");
        Exec("INSERT INTO EVENTOS_TEMA (ID, ID_EMPRESA, DESCRICAO) VALUES (1, 1, 'PIRATAS')");
        Exec("INSERT INTO EVENTOS_TEMA (ID, ID_EMPRESA, DESCRICAO) VALUES (2, 1, 'PRINCESAS')");
        Exec("INSERT INTO EVENTOS_TEMA (ID, ID_EMPRESA, DESCRICAO) VALUES (3, 2, 'TEMA DA FILIAL')");
        // The number fills both places marked %1: 2 gives hall 2 with the description SALAO 2. The
        // insert names no company for a hall.
        for (int s : {1, 2, 3})
            Exec(QStringLiteral("INSERT INTO EVENTOS_LOCAL_SALAO (ID, DESCRICAO_LOCAL, ID_MUNICIPIO, UF, DTCADASTRO) "
                                "VALUES (%1, 'SALAO %1', 4766, 'SP', '2025-01-10')")
                     .arg(s));
        // Generators start above the fixed numbers, so records saved by the forms do not collide
        // with rows the tests insert. With a step of one, the next booking drawn is 101, which
        // leaves the numbers up to 100 to the tests.
        Exec("SET GENERATOR GEN_EVENTOS_AGENDAMENTO_ID TO 100");
        Exec("SET GENERATOR GEN_EVENTOS_LOCAL_SALAO_ID TO 10");
        Exec("SET GENERATOR GEN_BUFFET_INF_PACOTES_ID TO 20");
        Exec("SET GENERATOR GEN_BUFFET_INF_PAC_PRECOS_ID TO 30");
        Exec("SET GENERATOR GEN_BUFFET_INF_PACOTES_ITENS_ID TO 40");
        for (const char* g : {"GEN_EVENTOS_TIPO_EVENTO_ID", "GEN_EVENTOS_TEMA_ID", "GEN_BUFFET_INF_CARDAPIO_ID", "GEN_BUFFET_INF_UNIDADE_ID"})
            Exec(QStringLiteral("SET GENERATOR %1 TO 50").arg(QString::fromLatin1(g)));
        // A borrowed pointer: FreeEventosDataModules disposes of the data modules, not this class.
        ev = &EventosClient();
    }
    void TearDown() override
    {
        // Undone in reverse order: the data modules work over the database, so they go before the
        // base fixture takes it down. After this, ev must not be used.
        FreeEventosDataModules();
        ClientesBuffet::TearDown();
    }

    // A booking of company `empresa` (client 3, salesperson 1, type 1).
    // Another station, on `outra`, taking hall `salao`'s lock without waiting for it and
    // booking the hall on `dia` (booking `id`, reserved): the error text, empty when done.
    static QString ReservaNaOutraEstacao(const QSqlDatabase& outra, int id, int salao, const QDate& dia)
    {
        // Setting the description to itself changes no data but locks the hall's row, and it comes
        // before the insert so that the booking is written under that lock. The hours are 09:00 to
        // 12:00, which do not overlap the 14:00 to 18:00 of Agenda on the same day.
        return korva::test::ExecutaSemEspera(
            outra, {QStringLiteral("update EVENTOS_LOCAL_SALAO set DESCRICAO_LOCAL = DESCRICAO_LOCAL where ID = %1").arg(salao),
                    QStringLiteral("INSERT INTO EVENTOS_AGENDAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_EVENTO, ID_LOCAL_SALAO, ID_USUARIO, "
                                   "ID_VENDEDOR, DATA, HORARIO_INICIO, HORARIO_FIM, STATUS, FECHADO) VALUES (%1, 1, 3, 1, %2, 5, 1, '%3', "
                                   "'09:00:00', '12:00:00', 'R', 'N')")
                        .arg(id)
                        .arg(salao)
                        .arg(dia.toString(Qt::ISODate))});
    }
    // With only a number and a date this gives a reserved, open booking in hall 1 for company 1,
    // with no deadline.
    void Agenda(int id, const QDate& dia, int salao = 1, const QString& status = QStringLiteral("R"),
                const QDate& prazo = QDate(), const QString& fechado = QStringLiteral("N"), int empresa = 1)
    {
        // An invalid prazo becomes NULL, so the quotes come with the date and not with the
        // pattern: 10 May 2026 gives '2026-05-10', quotes included. The four texts are filled in
        // by a single arg call, so a percent sign in one of them is not taken for a placeholder.
        Exec(QStringLiteral("INSERT INTO EVENTOS_AGENDAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_EVENTO, ID_LOCAL_SALAO, ID_USUARIO, "
                            "ID_VENDEDOR, DATA, HORARIO_INICIO, HORARIO_FIM, STATUS, DATA_RESERVA, FECHADO) VALUES (%1, %2, 3, 1, %3, 5, 1, "
                            "'%4', '14:00:00', '18:00:00', '%5', %6, '%7')")
                 .arg(id).arg(empresa).arg(salao)
                 .arg(dia.toString(Qt::ISODate), status, prazo.isValid() ? "'" + prazo.toString(Qt::ISODate) + "'" : QStringLiteral("NULL"),
                      fechado));
    }
    // The name goes into the literal as given, so a caller must double any apostrophe in it. The
    // package is created active.
    void Pacote(int id, const QString& nome, int empresa = 1)
    {
        Exec(QStringLiteral("INSERT INTO BUFFET_INF_PACOTES (ID, ID_EMPRESA, NOME_PACOTE, DESCRICAO_CORTESIA, DESCRICAO_DURACAO, ATIVO) "
                            "VALUES (%1, %2, '%3', 'BOLO', '4 HORAS', 'S')")
                 .arg(id).arg(empresa).arg(nome));
    }
    // valor is text placed in the statement without quotes, so it must be a valid SQL number with
    // a decimal point, such as 1500.00. pacote is the number that was given to Pacote.
    void Preco(int id, int pacote, const QString& periodo, const QString& valor, int pagantes, int empresa = 1)
    {
        Exec(QStringLiteral("INSERT INTO BUFFET_INF_PACOTES_PRECOS (ID, ID_EMPRESA, ID_BUFFET_INF_PACOTES, DESCRICAO_PERIODO, VALOR, PAGANTES) "
                            "VALUES (%1, %2, %3, '%4', %5, %6)")
                 .arg(id).arg(empresa).arg(pacote).arg(periodo, valor).arg(pagantes));
    }
    void Item(int id, int pacote, const QString& descricao, int empresa = 1)
    {
        Exec(QStringLiteral("INSERT INTO BUFFET_INF_PACOTES_ITENS (ID, ID_EMPRESA, ID_BUFFET_INF_PACOTES, DESCRICAO_ITEM) "
                            "VALUES (%1, %2, %3, '%4')")
                 .arg(id).arg(empresa).arg(pacote).arg(descricao));
    }
    // The order of a booking (same number).
    void Pedido(int id, const QDate& dia)
    {
        // The number is used twice, as the order's own and as its booking's: Pedido(7, dia) is
        // order 7 of booking 7. Likewise dia fills both dates. Theme 1, client 3 and hall 1 come
        // from SetUp, but package 1 and price 1 do not, so a test that reads them adds them with
        // Pacote and Preco.
        Exec(QStringLiteral("INSERT INTO BUFFET_INF_PEDIDO (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, ID_LOCAL_SALAO, ID_TIPO_EVENTO, "
                            "ID_BUFFET_INF_PACOTES, ID_BUFFET_INF_PACOTES_PRECO, ID_AGENDAMENTO, ID_USUARIO, ID_VENDEDOR, DATA_EVENTO, DATA, "
                            "STATUS_PEDIDO, PACOTE_PRECO_FIXO) VALUES (%1, 1, 1, 3, 1, 1, 1, 1, %1, 5, 1, '%2', '%2', 'A', 'N')")
                 .arg(id).arg(dia.toString(Qt::ISODate)));
    }
    // Drives each modal dialog of the given class: shows it, hands it to `faz`.
    template <class TDlg>
    void Conduz(const std::function<void(TDlg&)>& faz)
    {
        // faz is captured by value because the handler is called later, after Conduz has returned.
        // Calling Conduz again replaces the handler, so one class of dialog is driven at a time.
        dialogs->onShowModal = [faz](QDialog* d) {
            auto* dlg = qobject_cast<TDlg*>(d);
            // A dialog of another class is answered with 1 at once, without being shown or passed
            // to faz.
            if (!dlg) return 1;
            // show does not block as exec would, so control comes back here and faz can work on
            // the open dialog.
            d->show();
            QApplication::processEvents();
            faz(*dlg);
            // Lets events queued by faz run before the result is read.
            QApplication::processEvents();
            // Accepted gives 1. Any other result gives 2, including a dialog that faz left without
            // accepting.
            return dlg->result() == QDialog::Accepted ? 1 : 2;
        };
    }

    TDM_Eventos_Client* ev = nullptr;
};
