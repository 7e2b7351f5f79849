// The client list an NF-e issuing program exports (pipe-separated text): a first line that
// begins with "CLIENTE|", then one "E|" line per client, whose fields after "E|" are
//   1 document kind ("CPF": a person, anything else a company), 2 document number,
//   3 name, 4 state registration, 5 SUFRAMA (ignored), 6 street, 7 number, 8 complement,
//   9 district, 10 (skipped), 11 municipality name, 12 state, 13 CEP, 14 and 15 (skipped),
//   16 telephone, and any further fields ignored.
// The text is read as UTF-8 when it is valid UTF-8, else as Windows-1252.
//
// Every client whose CPF (person) or CNPJ (company) the company does not have yet is
// inserted, all in one transaction: a line that cannot be read or an insert that fails
// leaves the database as it was. New clients take their ID from the client generator, the
// company's default client type and its active salesperson of lowest ID, so that the
// client searches, which join type and salesperson, find them.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class TDMServer;

// One client line.
struct TCliente {
    int pID = 0;
    int pID_Empresa = 0;
    int pID_CLienteTipo = 0;
    int pID_Vendedor = 0;
    QString pNome, pRazao, pEndereco, pEnderecoNum, pComplemento, pBairro;
    QString pMunicipio;  // the name in the file
    int pID_Municipio = 1;
    QString pCEP, pUF, pFONE, pCelular, pEmail, pRG;
    QString pPF_J;
    QString pCPF, pCNPJ, pIE, pSUFRAMA;
    QDateTime pDTNascto;
};

// The fields of an "E|" line into `c` (documents and CEP cut to their digits and formatted);
// false when the line has fewer than 16 fields after "E|".
bool LerLinhaCliente(const QString& linha, TCliente& c);

class TImportaClientes {
public:
    enum class Resultado {
        Concluido,        // at least one client line was read (inserted or already there)
        SemClientes,      // no client line
        ArquivoInvalido,  // the first line is not "CLIENTE|"
        SemVendedor,      // the company has no active salesperson: nothing read
        LinhaInvalida,    // a client line with too few fields (Linha): nothing written
        ArquivoIlegivel,  // the file could not be opened (Erro)
        Erro,             // a database error or a failed insert (Erro, Linha): nothing written
    };

    TImportaClientes(TDMServer* server, int idEmpresa);

    Resultado Importa(const QString& arquivo);

    // Called before each client is checked and inserted, with its name.
    std::function<void(const QString& nome)> AoLerCliente;

    int Lidos = 0;       // client lines read
    int Inseridos = 0;   // clients inserted
    int Linha = 0;       // the line (from 1) of a refused line or failed insert
    QString Erro;        // the database's or the file's error text

private:
    TDMServer* server_;
    int empresa_;
};
