// The bank slips of a receipt's instalments: what the receipt form fills into the bank-slip
// model for a remittance or a print, and the remittance as one unit.
//
// A remittance registers the marked instalments at one bank account: it reserves their
// nosso números from the account's counter (locked, so two stations never share one),
// records account and number on each instalment, writes the file and moves the account's
// remittance counter, all in one transaction that commits only after the file is written:
// a file that cannot be written leaves instalments and counters as they were.
// A print fills the titles of instalments already registered, each with its own account,
// and changes nothing.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "bankslips/ZUZuBoleto.h"
#include "platform/Exceptions.h"
#include "platform/Money.h"

namespace BoletosCupom {

class ERecusa : public EKorva {
public:
    using EKorva::EKorva;
};

// A bank account as the slips read it (BANCO_CONTA with its bank's code and name).
struct Conta {
    int id = 0;
    int codigoBanco = 0;
    QString nomeBanco;
    QString agencia, agenciaDigito, conta, contaDigito, codigoCedente, convenio, carteira, especieDoc, aceite;
    QString mensLocalPagto, instrucao1, instrucao2, mensagemInstrucoes, padraoCnab;
    Money valorAbatimento, valorMoraJuros, valorDesconto;
    double valorMulta = 0;
    int diasMoraJuros = 0, diasDesconto = 0, diasAbatimento = 0, protestarApos = 0;
    int responsavelEmissao = 0, tipoCarteira = 0;
    int ultimoNossoNumero = 0, ultimaRemessa = 0;
};
// Raises ERecusa when the account does not exist.
Conta LeConta(QSqlDatabase db, int idConta);

// The payee's company (RAZAOSOCIAL, CNPJ, address, city, state, CEP, telephone).
struct Empresa {
    QString razaoSocial, cnpj, endereco, numero, complemento, bairro, cidade, uf, cep, fone;
};
Empresa LeEmpresa(QSqlDatabase db, int idEmpresa);

// The payer of an instalment (its client in the company).
struct Sacado {
    QString nome, razao, pfpj, cpf, cnpj, endereco, numero, bairro, cidade, uf, cep;
};
Sacado LeSacado(QSqlDatabase db, int idCliente, int idEmpresa);

// An instalment as a slip reads it. `valor` is what it still owes: its value with the
// fines, interest, fees and other charges recorded on it, less its discounts and what was
// paid (at the counter or otherwise). A paid instalment owes nothing and has no slip.
struct Receber {
    int id = 0;
    int idCliente = 0;
    int idBancoConta = 0;  // 0: not registered yet
    QDate emissao, vencimento;
    Money valor;
    QString numDocumento, nossoNumero;
    bool pago() const { return valor.roundedHalfUp(2) <= Money(); }
};
QList<Receber> LeReceber(QSqlDatabase db, int idEmpresa, const QList<int>& ids);

// The bank layout of a bank code (cobNenhum: a bank the program cannot collect for).
TZUZuTipoCobranca TipoCobrancaDoBanco(int codigo);
// CNAB 240 when PADRAO_CNAB, trimmed, is "C240"; CNAB 400 otherwise.
TZUZuLayoutRemessa LayoutDoPadrao(const QString& padraoCnab);
// An instruction code two characters long: left-padded with "0", or its first two.
QString Instrucao(const QString& codigo);

extern const QString kBancoSemCobranca;
extern const QString kTodosPagos;  // every marked instalment is paid: nothing goes to the bank  // "O Banco selecionado não possui cobrança implementada..."

// Bank, payee, dates, folders and layout of the component; the title list emptied.
// Raises ERecusa for a bank code outside the table.
void PreparaBoleto(TZUZuBoleto& boleto, const Conta& conta, const Empresa& empresa, const QString& dirRemessa,
                   const QString& dirRetorno, const QDateTime& agora);
// One title of the list for the instalment, with nosso número (and "seu número") `nossoNumero`.
TZUZuTitulo* AdicionaTitulo(TZUZuBoleto& boleto, const Conta& conta, const Receber& r, const Sacado& s,
                            const QString& nossoNumero, const QDateTime& agora);

struct Remessa {
    QString arquivo;
    int primeiroNossoNumero = 0, ultimoNossoNumero = 0;
    int numeroRemessa = 0;
};
// The whole remittance of instalments `ids` at account `idConta`. Raises ERecusa (nothing
// marked, an unknown bank) or the model's or the database's error; nothing is kept then.
Remessa GeraRemessa(QSqlDatabase db, TZUZuBoleto& boleto, int idEmpresa, int idConta, const QList<int>& ids,
                    const QString& dirRemessa, const QString& dirRetorno, const QDateTime& agora);

// Fills `boleto` with the slips of the registered instalments of one account (the first
// instalment's; the others of that account follow, those of other accounts are left for
// their own print) and returns the ids it took. Changes nothing stored.
QList<int> PreparaImpressao(QSqlDatabase db, TZUZuBoleto& boleto, int idEmpresa, const QList<int>& ids,
                            const QString& dirRemessa, const QString& dirRetorno, const QDateTime& agora);

}  // namespace BoletosCupom
