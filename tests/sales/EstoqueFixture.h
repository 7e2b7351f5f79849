// The stock forms (count, adjustment, consignment) on a new database of the current layout:
// the product fixture with company 1 current, user 1, the audit log on, a supervisor
// password, two salespeople of company 1 and one of company 2, a fixed clock and helpers
// that read and write the database directly.
#pragma once

#include "tests/sales/HojeTeste.h"
#include "tests/data/registrations/ProdutosFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlRecord>

#include "data/ConfiguracoesGerais.h"
#include "data/uLog.h"
#include "platform/Clock.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/FormBaseHooks.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/DigestoDeTeste.h"
#include "tests/support/DocumentosDeTeste.h"

namespace estoque_teste {

using vendas_teste::kHoje;
const QString kSenha = QStringLiteral("Qz7#wpk");

class EstoqueTest : public ProdutosTest {
protected:
    void SetUp() override
    {
        Clock::SetFixed(QDateTime(kHoje, QTime(10, 20, 30)));
        FormBaseHooks::Reset();
        FormBaseHooks::IniciaEspera() = [] {};
        FormBaseHooks::TerminaEspera() = [] {};
        SetLogMachineData([] { return QStringLiteral("10.1.2.3"); }, [] { return QStringLiteral("0000BEEF"); });
        ProdutosTest::SetUp();
        DMClient->IDUsuario = 1;
        DMClient->NomeUsuario = QStringLiteral("ADMINISTRADOR");
        exec("update CONFIGURACOES_GERAIS set SALVAR_LOG = 'S', SENHA_MASTER = ? where ID_EMPRESA = 1",
             {korva::test::DigestoDeTeste(kSenha)});
        exec("UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP') MATCHING (ID)");
        exec("UPDATE OR INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (2, 'FILIAL', 'FILIAL', 4766) MATCHING (ID)");
        exec("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (7, 1, 'JOAO', 4766, 'S') MATCHING (ID, ID_EMPRESA)");
        exec("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (8, 1, 'MARIA', 4766, 'S') MATCHING (ID, ID_EMPRESA)");
        exec("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (9, 2, 'PEDRO', 4766, 'S') MATCHING (ID, ID_EMPRESA)");
        exec("delete from LOG");
        ConfigGerais::Carrega(1);
    }
    void TearDown() override
    {
        FreeReportDataModules();
        db.reset();
        Clock::SetFixed(QDateTime());
        SetLogMachineData({}, {});
        FormBaseHooks::Reset();
    }

    template <class TForm>
    std::unique_ptr<TForm> Abre(const QString& acao)
    {
        auto f = std::make_unique<TForm>();
        f->SetNameMenuAction(acao);
        f->resize(1366, 768);
        f->show();
        QApplication::processEvents();
        return f;
    }

    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString() << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // The rows of a query as "a|b|c" texts (numbers as the database gives them, texts trimmed).
    QStringList linhas(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        QStringList l;
        if (!q.exec()) return {q.lastError().text()};
        while (q.next()) {
            QStringList c;
            for (int i = 0, n = q.record().count(); i < n; ++i) {
                QVariant v = q.value(i);
                if (v.metaType().id() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
                if (v.isNull() || (v.metaType().id() == QMetaType::QDate && !v.toDate().isValid())) c << QStringLiteral("null");
                else if (v.metaType().id() == QMetaType::QDate) c << v.toDate().toString(Qt::ISODate);
                else c << v.toString().trimmed();
            }
            l << c.join(QLatin1Char('|'));
        }
        return l;
    }
    Money estoque(int produto, int empresa = 1)
    {
        return dinheiro(valor(QStringLiteral("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = %1 and ID_EMPRESA = %2")
                                  .arg(produto)
                                  .arg(empresa)));
    }
    void defineEstoque(int produto, const QString& quantidade, int empresa = 1)
    {
        exec("update PRODUTOESTOQUE set ESTOQUE = ? where ID_PRODUTO = ? and ID_EMPRESA = ?", {quantidade, produto, empresa});
    }
    // Pieces of a product sold at the counter: a closed receipt (`cupom`) of one item at 1.00
    // whose CFOP moves stock, and the stock it took, as its closing leaves them.
    void vendidas(int cupom, int produto, int pecas)
    {
        exec("update CFOP set MOV_ESTOQUE = 'S' where ID = '5.102'");
        exec("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
             "ID_ECF, DATA, HORA, VALIDADO, TIPO_OPERACAO, TOTALBRUTO, DESCONTO, ACRESCIMO, DESCONTO_NO_ITEM, ACRESCIMO_NO_ITEM, "
             "TOTALLIQUIDO) values (?, 1, 1, 1, 1, 1, '5.102', 1, 0, ?, '10:00:00', 'S', 'C', ?, 0, 0, 0, 0, ?)",
             {cupom, kHoje, pecas, pecas});
        exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORDESCONTO, VALORACRESCIMO, "
             "VALORTOTAL, ID_CFOP) values (1, ?, 1, ?, ?, 1, 0, 0, ?, '5.102')",
             {cupom, produto, pecas, pecas});
        exec("update PRODUTOESTOQUE set ESTOQUE = ESTOQUE - ? where ID_PRODUTO = ? and ID_EMPRESA = 1", {pecas, produto});
    }
    // Pieces of a product received from a supplier: a closed purchase note (`nota`) of one item
    // whose CFOP moves stock, and the stock it brought, as its closing leaves them.
    void recebidas(int nota, int produto, int pecas)
    {
        exec("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, SERIE, "
             "DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_NOTA, TIPO_OPERACAO, STATUS_NOTA) values (?, 1, 0, "
             "'1.102', 0, 1, ?, '1', ?, ?, '10:00:00', 'E', 'E', 'V')",
             {nota, QString::number(nota), kHoje, kHoje});
        exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE) values (1, ?, ?, '1.102', ?)",
             {nota, produto, pecas});
        exec("update PRODUTOESTOQUE set ESTOQUE = ESTOQUE + ? where ID_PRODUTO = ? and ID_EMPRESA = 1", {pecas, produto});
    }
    // The stock the fixture's rows of company 1 hold (of these products, or all), brought in by
    // one purchase note as the program would have: a test that adjusts or counts them then
    // finds every movement recorded.
    void estoqueInicialRecebido(const QList<int>& produtos = {})
    {
        for (const QString& s : korva::test::EntradaDoEstoqueInicial(produtos)) exec(s);
    }
    // The stock the fixture's rows of the company hold (of these products, or all) is the one
    // the test starts from, what the documents written so far left: the books check starts
    // them there.
    void estoqueDeAbertura(const QList<int>& produtos = {}, int empresa = 1)
    {
        for (const QString& s : korva::test::EstoqueDepoisDosDocumentos(produtos, empresa)) exec(s);
    }
    // A product ready for a consignment: its CST set, and the stock it starts with in each company.
    void produtoCompleto(int id, const QString& codbar, const QString& custo, const QString& venda, const QString& estoqueInicial,
                         const QList<int>& empresas = {1})
    {
        produto(id, codbar, custo, venda, empresas);
        exec("update PRODUTO set CST = '000' where ID = ?", {id});
        for (int e : empresas) {
            defineEstoque(id, estoqueInicial, e);
            estoqueDeAbertura({id}, e);
        }
    }
    // A trigger that refuses the stock update of one product (its name is returned to drop it).
    void recusaEstoque(int produto)
    {
        exec("CREATE EXCEPTION E_TESTE_ESTOQUE 'estoque recusado'");
        exec(QStringLiteral("CREATE TRIGGER TR_TESTE_ESTOQUE FOR PRODUTOESTOQUE ACTIVE BEFORE UPDATE POSITION 0 AS BEGIN "
                            "IF (NEW.ID_PRODUTO = %1 AND NEW.ESTOQUE <> OLD.ESTOQUE AND NEW.ESTOQUE <> 0) THEN "
                            "EXCEPTION E_TESTE_ESTOQUE; END")
                 .arg(produto));
    }
    static void tecla(QWidget* w, int key, const QString& texto = QString())
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &e);
    }
    // Types the text into the box and presses Enter.
    static void digitaEnter(QLineEdit* e, const QString& texto)
    {
        e->setText(texto);
        tecla(e, Qt::Key_Return, QStringLiteral("\r"));
    }
    static void digitaInsert(QLineEdit* e, const QString& texto)
    {
        e->setText(texto);
        tecla(e, Qt::Key_Insert);
    }
    QStringList mensagens()
    {
        QStringList l;
        for (const auto& s : dialogs->shown)
            if (s.kind == "message") l << s.text;
        return l;
    }
};

}  // namespace estoque_teste
