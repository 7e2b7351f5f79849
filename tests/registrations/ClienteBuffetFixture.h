// The clients of the buffet edition on a new database: the registration fixture with the events
// edition switched on, two client types, a salesperson in company 1 and one in company 2, and
// helpers for clients, receipts, receivables and cheques.
#pragma once

#include "tests/registrations/TabelasFixture.h"
#include "tests/support/InvariantesDaBase.h"
#include "tests/support/TitulosDeTeste.h"

#include <QDate>
#include <QDateEdit>

#include "platform/Clock.h"
#include "registrations/uAnaliseClienteCompleta.h"

// Adds the clients' world to the database that Tabelas builds. SetUp needs the base to run first,
// as it creates the data module and the connection, and loads the general settings last, once
// their row is changed. The helpers write rows straight into the tables under ids the test
// chooses; those for receipts, receivables and returned cheques then run a korva::test statement
// for the same id and company. Amounts are passed as text and placed in the SQL unquoted.
class ClientesBuffet : public Tabelas {
protected:
    void SetUp() override
    {
        Tabelas::SetUp();
        DMClient->bModuloEventos = true;
        TfAnaliseClienteCompleta::EsperaConclusaoMs() = 0;
        // UPDATE OR INSERT works whether or not the new database already has a row with this id.
        Exec("UPDATE OR INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (2, 'FILIAL', 'FILIAL LTDA', 4766) MATCHING (ID)");
        Exec("UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (1, 'PARTICULAR') MATCHING (ID)");
        Exec("UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (2, 'ESCOLA') MATCHING (ID)");
        // Salesperson 1 exists in both companies under different names, so MATCHING needs both
        // columns; by ID alone the next statement would overwrite this row.
        Exec("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (1, 1, 'CARLA VENDAS', 4766, 'S') MATCHING (ID, ID_EMPRESA)");
        Exec("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (1, 2, 'CARLA FILIAL', 4766, 'S') MATCHING (ID, ID_EMPRESA)");
        Exec("update CONFIGURACOES_GERAIS set CLIENTE_TIPO_PADRAO = 1, CLIENTE_CPFCNPJ = 'N', CLIENTE_MUNICIPIO_PADRAO = 'N', "
             "CLIENTE_ID_MUNICIPIO_PADRAO = 3509502, CLIENTE_EXCLUIR_SENHA = 'N' where ID_EMPRESA = 1");
        // The next generated client id is 101, which leaves the ids up to 100 free for clients the
        // tests write themselves.
        Exec("SET GENERATOR GEN_CLIENTE_ID TO 100");
        // The base has already loaded the settings, so without this second load the forms would
        // work with the values from before the update.
        ConfigGerais::Carrega(1);
    }
    void TearDown() override
    {
        // Must run before the base tears the data modules down. The test for null covers a SetUp
        // that failed before they were created.
        if (DMClient) DMClient->bModuloEventes_AlterarClientePelaAgenda = false;
        Tabelas::TearDown();
    }

    // The values of a client that a test may vary; id should be set, as the default is 0. The
    // texts left empty are stored as NULL, except razao, which falls back to nome.
    struct NovoCliente {
        int id = 0;
        QString nome = QStringLiteral("CLIENTE");
        int empresa = 1;
        int municipio = 4766;
        int municipioComerc = 4766;
        int municipioCobr = 4766;
        QString cpf, rg, razao, cnpj, conjuge;
        QString cep = QStringLiteral("01.001-000");
    };
    // Client type and salesperson are fixed at 1, which SetUp writes; the salesperson exists for
    // companies 1 and 2.
    void Cliente(const NovoCliente& c)
    {
        // Apostrophes are doubled, so D'AVILA becomes 'D''AVILA', and an empty text becomes an
        // unquoted NULL.
        auto txt = [](const QString& s) { return s.isEmpty() ? QStringLiteral("NULL") : "'" + QString(s).replace("'", "''") + "'"; };
        // Places %7 and %8 are the billing and then the commercial municipality, the reverse of
        // their order in NovoCliente; swapping the arguments would still run and store them
        // wrongly.
        Exec(QStringLiteral("INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, RAZAO, ENDERECO, ENDERECONUM, "
                            "BAIRRO, CEP, UF, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, SEXO, ESTCIVIL, ID_MUNICIPIO_COBR, "
                            "ID_MUNICIPIO_COMERC, UF_COBR, UF_COMERC, ENDERECO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, "
                            "ID_DESCONTO_VIP, ID_PAIS, CPF, RG, CNPJ, CONJUGE, FONE1, CELULAR1, RENDA_FATURAMENTO, LIMITE_CREDITO) "
                            "VALUES (%1, %2, 1, 1, %3, %4, 'RUA DAS FLORES', '10', 'CENTRO', %5, 'SP', %6, 'F', '1985-05-10', 'S', "
                            "'Feminino', 'Casado(a)', %7, %8, 'SP', 'SP', 'AV. COMERCIAL', 0, 0, 0, 0, 1, %9, %10, %11, %12, "
                            "'(011)3333-4444', '(011)99999-8888', 5000, 1500)")
                 .arg(c.id).arg(c.empresa).arg(txt(c.nome), txt(c.razao.isEmpty() ? c.nome : c.razao), txt(c.cep))
                 .arg(c.municipio).arg(c.municipioCobr).arg(c.municipioComerc)
                 .arg(txt(c.cpf), txt(c.rg), txt(c.cnpj), txt(c.conjuge)));
    }
    // A sale of `total`: its header and the one item that sold it (see
    // korva::test::TotaisDoDocumento).
    void Cupom(int id, int cliente, const QDate& data, const QString& total, const QString& validado = QStringLiteral("S"),
               int empresa = 1)
    {
        // The header has to be there first, as the second statement works from the receipt with
        // this id.
        CabecalhoCupom(id, cliente, data, total, validado, empresa);
        Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {id}, empresa));
    }
    // The header alone, for a test that writes its items and then totals it.
    void CabecalhoCupom(int id, int cliente, const QDate& data, const QString& total, const QString& validado = QStringLiteral("S"),
                        int empresa = 1)
    {
        // The total fills both the gross and the net column through %5, so it needs a decimal
        // point and not a comma: 150.00.
        Exec(QStringLiteral("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                            "ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, VALIDADO, PDV_CANCELADO, "
                            "TIPO_OPERACAO) VALUES (%1, %2, %3, 1, 1, 1, '5102', 1, 1, '%4', '10:00:00', %5, %5, '%6', 'N', 'C')")
                 .arg(id).arg(empresa).arg(cliente).arg(data.toString(Qt::ISODate), total, validado));
    }
    // Writes a single instalment whose note number is the id, issued 30 days before it falls due:
    // due on 31 March, issued on 1 March. With pago left at "0" it is fully open.
    void Receber(int id, int cliente, const QDate& vencimento, const QString& valor, const QString& pago = QStringLiteral("0"),
                 int empresa = 1)
    {
        Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                            "ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, "
                            "VALOR, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO) VALUES (%1, %2, %3, 1, 0, 1, 1, 'C', %1, 1, 1, "
                            "'%4', '%5', %6, %7, 0, 0, 0)")
                 .arg(id).arg(empresa).arg(cliente)
                 .arg(vencimento.addDays(-30).toString(Qt::ISODate), vencimento.toString(Qt::ISODate), valor, pago));
        Exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {id}, empresa));
    }
    // A received cheque; `flags` are CH_DEPOSITADO, CH_REPASSADO, CH_ANTECIPADO, CH_DEVOLVIDO.
    void Cheque(int id, int cliente, const QDate& vencimento, const QString& valor, const QString& flags = QStringLiteral("NNNN"),
                int empresa = 1)
    {
        // Each flag is one character of the text, so "NSNN" means passed on. All four must be
        // given, since a missing one would be stored as an empty text. QString::arg reads
        // two-digit places, so %10 is the tenth and not %1 followed by a zero.
        Exec(QStringLiteral("INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, AGENCIA, "
                            "NUM_CONTA, CORRENTISTA, PF_PJ, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, CH_DEPOSITADO, CH_REPASSADO, "
                            "CH_ANTECIPADO, CH_DEVOLVIDO) VALUES (%1, %2, 1, %3, 1, 1, '0202', '5555', 'MARIA', 'F', %1, '%4', '%5', %6, "
                            "'%7', '%8', '%9', '%10')")
                 .arg(id).arg(empresa).arg(cliente)
                 .arg(vencimento.addDays(-30).toString(Qt::ISODate), vencimento.toString(Qt::ISODate), valor)
                 .arg(flags.mid(0, 1), flags.mid(1, 1), flags.mid(2, 1), flags.mid(3, 1)));
    }
    // Dates the return 20 days before Clock::Today(). A settled one has its whole value as paid
    // and 'S'; otherwise it has 0 and 'N'. The cheque's own CH_DEVOLVIDO is not touched, so the
    // caller sets it through Cheque, as in "NNNS".
    void Devolucao(int idCheque, const QString& valor, bool quitado, int empresa = 1)
    {
        Exec(QStringLiteral("INSERT INTO CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_DEVOLUCAO, VALOR, "
                            "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, QUITADO, QTD_PAGTOS) VALUES (%1, %2, 1, '%3', %4, "
                            "%5, 0, 0, 0, '%6', 0)")
                 .arg(idCheque).arg(empresa).arg(Clock::Today().addDays(-20).toString(Qt::ISODate), valor, quitado ? valor : QStringLiteral("0"),
                      quitado ? QStringLiteral("S") : QStringLiteral("N")));
        Exec(korva::test::PagamentosDoTotalPagoDevolvido({idCheque}, empresa));
    }
    // Takes the assignments as SQL, such as "CLIENTE_CPFCNPJ = 'S'", and loads the settings again,
    // because a change in the table alone would not reach the values in memory. Only company 1 is
    // changed.
    void Config(const QString& set)
    {
        Exec("update CONFIGURACOES_GERAIS set " + set + " where ID_EMPRESA = 1");
        ConfigGerais::Carrega(1);
    }
};
