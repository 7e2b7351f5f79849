/*
 * Imports clients from a pipe-separated text file into CLIENTE in two passes. The first checks the
 * header line, reads the company's salesperson, default type and known documents, and parses the
 * client lines into memory, so a malformed line ends the import before any write. The second walks
 * the parsed clients inside one transaction, skips documents already in the sets, resolves the
 * town and inserts the row. Importa throws no EKorva to its caller from the database steps: it
 * turns it into a Resultado, with Erro, Linha and the counters giving the details.
 */
#include "data/registrations/ImportaClientes.h"
#include "data/Transacao.h"
#include "data/registrations/CadastrosComum.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Documentos.h"
#include "platform/Exceptions.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <vector>

namespace importa_clientes {

QString digitosDe(const QString& t)
{
    QString d;
    for (QChar c : t)
        if (c.isDigit()) d += c;
    return d;
}

// A failed prepare becomes an exception, so the sequence of queries in Importa needs no test after
// each step.
void prepara(QSqlQuery& q, const QString& sql)
{
    if (!q.prepare(sql)) throw EDatabaseError(q.lastError().text());
}

void executa(QSqlQuery& q)
{
    if (!q.exec()) throw EDatabaseError(q.lastError().text());
}

}  // namespace importa_clientes

namespace ic = importa_clientes;

bool LerLinhaCliente(const QString& linha, TCliente& c)
{
    // Empty parts are kept by split, so a blank field still holds its place and index n is field n
    // after the "E" at index 0.
    const QStringList f = linha.split(QLatin1Char('|'));
    // "E" and the sixteen fields that are read.
    if (f.size() < 17) return false;
    auto campo = [&f](int n) { return f.at(n).trimmed(); };
    const bool pessoa = campo(1) == QLatin1String("CPF");
    c.pPF_J = pessoa ? QStringLiteral("F") : QStringLiteral("J");
    const QString doc = ic::digitosDe(campo(2));
    c.pCPF.clear();
    c.pCNPJ.clear();
    if (!doc.isEmpty()) {
        // Leading zeros lost by the exporting program are put back and surplus leading digits
        // dropped before the mask: "1234567890" becomes "01234567890", and "00012345678901" keeps
        // its last eleven digits, "12345678901".
        if (pessoa) c.pCPF = cadastros_comum::AplicaMascara(doc.right(11).rightJustified(11, QLatin1Char('0')), QStringLiteral("999.999.999-99"));
        else c.pCNPJ = cadastros_comum::AplicaMascara(doc.right(14).rightJustified(14, QLatin1Char('0')), QStringLiteral("99.999.999/9999-99"));
    }
    c.pNome = campo(3);
    c.pRazao = c.pNome;
    c.pIE = campo(4);
    c.pSUFRAMA = campo(5);
    c.pEndereco = campo(6);
    c.pEnderecoNum = campo(7);
    c.pComplemento = campo(8);
    c.pBairro = campo(9);
    c.pMunicipio = campo(11).toUpper();
    c.pUF = campo(12).toUpper();
    const QString cep = ic::digitosDe(campo(13));
    // A short CEP gets its leading zero back, "1310100" becoming "01310100"; a longer one keeps
    // its first eight digits. Without digits the field stays empty and is later written as NULL.
    c.pCEP = cep.isEmpty() ? QString() : cadastros_comum::AplicaMascara(cep.left(8).rightJustified(8, QLatin1Char('0')), QStringLiteral("99.999-999"));
    c.pFONE = campo(16);
    return true;
}

TImportaClientes::TImportaClientes(TDMServer* server, int idEmpresa) : server_(server), empresa_(idEmpresa) {}

TImportaClientes::Resultado TImportaClientes::Importa(const QString& arquivo)
{
    // The results are public members that survive the call, so a second import on the same object
    // has to start from zero.
    Lidos = Inseridos = Linha = 0;
    Erro.clear();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        Erro = f.errorString();
        return Resultado::ArquivoIlegivel;
    }
    const QString texto = DecodeUtf8OrCp1252(f.readAll());
    f.close();
    QStringList linhas = texto.split(QLatin1Char('\n'));
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    // Splitting an empty text still gives one empty line, so an empty file ends here as
    // ArquivoInvalido.
    if (linhas.isEmpty() || !linhas.first().trimmed().startsWith(QLatin1String("CLIENTE|"))) return Resultado::ArquivoInvalido;

    QSqlDatabase db = server_->Conexao();
    int vendedor = 0, tipo = 0;
    QSet<QString> cpfs, cnpjs;
    try {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        ic::prepara(q, QStringLiteral("select first 1 ID from VENDEDOR where ID_EMPRESA = ? and ATIVO = 'S' order by ID"));
        q.addBindValue(empresa_);
        ic::executa(q);
        if (!q.next()) return Resultado::SemVendedor;
        vendedor = q.value(0).toInt();
        ic::prepara(q, QStringLiteral("select first 1 CLIENTE_TIPO_PADRAO from CONFIGURACOES_GERAIS where ID_EMPRESA = ? order by ID"));
        q.addBindValue(empresa_);
        ic::executa(q);
        // Without a configuration row, or with a null default, the type stays 0.
        if (q.next()) tipo = q.value(0).toInt();
        // The documents the company has, by their digits: one stored without its punctuation
        // is the same document.
        ic::prepara(q, QStringLiteral("select CPF, CNPJ from CLIENTE where ID_EMPRESA = ?"));
        q.addBindValue(empresa_);
        ic::executa(q);
        while (q.next()) {
            const QString cpf = ic::digitosDe(q.value(0).toString()), cnpj = ic::digitosDe(q.value(1).toString());
            if (!cpf.isEmpty()) cpfs.insert(cpf);
            if (!cnpj.isEmpty()) cnpjs.insert(cnpj);
        }
    } catch (const EKorva& e) {
        Erro = e.message();
        return Resultado::Erro;
    }

    // Every client line is read before anything is written.
    std::vector<std::pair<int, TCliente>> clientes;
    const QDateTime agora = Clock::Now();
    // The header line is skipped, and so is any line not starting with "E|". Index i counts from
    // 0, hence i + 1 wherever a line number is reported.
    for (int i = 1; i < linhas.size(); ++i) {
        if (!linhas.at(i).startsWith(QLatin1String("E|"))) continue;
        TCliente c;
        if (!LerLinhaCliente(linhas.at(i), c)) {
            Linha = i + 1;
            return Resultado::LinhaInvalida;
        }
        c.pID_Empresa = empresa_;
        c.pID_CLienteTipo = tipo;
        c.pID_Vendedor = vendedor;
        c.pDTNascto = agora;
        clientes.emplace_back(i + 1, std::move(c));
    }
    if (clientes.empty()) return Resultado::SemClientes;

    try {
        // Commit is reached only after the last client; an exception on the way leaves this block
        // without it.
        TTransacao t(server_);
        QSqlQuery municipio(db), insere(db);
        municipio.setForwardOnly(true);
        // Towns of one name in several states: the line's state picks its own.
        ic::prepara(municipio, QStringLiteral("select ID, UF from MUNICIPIO where NOME = ? order by ID"));
        ic::prepara(insere,
                    QStringLiteral("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, RAZAO, ENDERECO, ENDERECONUM, "
                                   "COMPLEMENTO, BAIRRO, ID_MUNICIPIO, CEP, UF, DTNASCIMENTO, FONE1, CELULAR1, EMAIL1, PF_PJ, RG, CPF, "
                                   "CNPJ, IE, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, "
                                   "ID_PAIS, ID_DESCONTO_VIP, ATIVO) values (gen_id(GEN_CLIENTE_ID, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, '', '', ?, '', ?, ?, ?, ?, ?, 0, 0, 0, 1, 0, 'S')"));
        QHash<QString, int> municipios;
        auto corta = [](const QString& s, int n) { return s.isEmpty() ? QVariant(QString()) : QVariant(s.left(n)); };
        // An invalid QVariant is bound as NULL, so a missing document or CEP is not stored as
        // empty text.
        auto nulo = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        for (auto& [linha, c] : clientes) {
            // Counted before the duplicate test: after a completed import, Lidos minus Inseridos
            // is the number of clients that were already there.
            ++Lidos;
            if (AoLerCliente) AoLerCliente(c.pNome);
            // A reference, not a copy: the document added after each insert makes a second line
            // with the same document in this file count as a duplicate too.
            QSet<QString>& docs = c.pPF_J == QLatin1String("F") ? cpfs : cnpjs;
            const QString doc = ic::digitosDe(c.pPF_J == QLatin1String("F") ? c.pCPF : c.pCNPJ);
            // A client without a document cannot be matched: it is taken as new.
            if (!doc.isEmpty() && docs.contains(doc)) continue;
            const QString chave = c.pMunicipio + QLatin1Char('|') + c.pUF;
            auto m = municipios.constFind(chave);
            // Each town and state pair is searched once per import and its ID remembered,
            // including the fallback.
            if (m == municipios.constEnd()) {
                // The name as written, then without its accents (the table keeps them out of NOME).
                int id = 0;
                for (const QString& nome : {c.pMunicipio, RemoverAcentos(c.pMunicipio)}) {
                    municipio.addBindValue(nome);
                    ic::executa(municipio);
                    // The first row found serves when no row has the line's state, and the name
                    // without accents is tried only when the first spelling gave no row at all.
                    int primeiro = 0;
                    while (municipio.next()) {
                        if (primeiro == 0) primeiro = municipio.value(0).toInt();
                        if (municipio.value(1).toString().trimmed().toUpper() == c.pUF) {
                            id = municipio.value(0).toInt();
                            break;
                        }
                    }
                    municipio.finish();
                    if (id == 0) id = primeiro;
                    if (id != 0) break;
                }
                // A town not found under either spelling gets ID 1, the same default TCliente
                // starts with.
                m = municipios.insert(chave, id != 0 ? id : 1);
            }
            c.pID_Municipio = *m;
            // Set before the insert runs, so that a failed insert leaves the number of its own
            // line.
            Linha = linha;
            // The order must follow the question marks of the insert, bound from position 0.
            // Columns given as constants in the SQL have no entry here, and the town appears three
            // times for the main, billing and business addresses.
            const QVariant valores[] = {c.pID_Empresa, c.pID_CLienteTipo, c.pID_Vendedor, corta(c.pNome, 50), corta(c.pRazao, 50),
                                        corta(c.pEndereco, 50), corta(c.pEnderecoNum, 10), corta(c.pComplemento, 30),
                                        corta(c.pBairro, 30), c.pID_Municipio, nulo(c.pCEP), corta(c.pUF, 2), c.pDTNascto,
                                        corta(c.pFONE, 18), c.pPF_J, nulo(c.pCPF), nulo(c.pCNPJ), corta(c.pIE, 14),
                                        c.pID_Municipio, c.pID_Municipio};
            for (int i = 0; i < int(std::size(valores)); ++i) insere.bindValue(i, valores[i]);
            ic::executa(insere);
            if (!doc.isEmpty()) docs.insert(doc);
            ++Inseridos;
        }
        Linha = 0;
        t.Commit();
    } catch (const EKorva& e) {
        Erro = e.message();
        // The rows counted so far were not committed, so the count goes back to zero.
        Inseridos = 0;
        return Resultado::Erro;
    }
    return Resultado::Concluido;
}
