// The party contract: the business's own template "Contrato/Contrato.odt" beside the program,
// copied to a working copy, its tags replaced by the order's data and the lists of
// honorees, package items, extra menu, payments and cheques, saved as
// "Contratos_Salvos/Contrato_<order>.odt" and handed to the desktop to be shown.
//
// The value tags are replaced everywhere, in the order of their table; each list tag once, the
// next occurrence after the previous list, so the template holds them in their order. What
// goes in is text: a client's name holding "<" or a tag's text appears as typed.
#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Money.h"

namespace contrato {

using Substituicoes = QList<QPair<QString, QString>>;

struct Caminhos {
    QString modelo;      // program folder + "Contrato/Contrato.odt"
    QString copia;       // program folder + "Contrato/ContratoTemp.odt"
    QString pastaSalvos; // program folder + "Contratos_Salvos"
    QString salvo;       // pastaSalvos + "/Contrato_" + order + ".odt"
};
// `pastaPrograma` ends with its separator.
Caminhos CaminhosContrato(const QString& pastaPrograma, int numeroPedido);

// What the value tags take, as the order form shows it.
struct DadosContrato {
    QString nomeEmpresa, cidadeEmpresa;
    int numero = 0;
    QString nomeCliente, cpf, cnpj, rg, endereco, enderecoNumero, cidade, bairro, uf;
    QString salao, tema, pacote, horarioInicio, horarioFim;
    QString valorContrato;  // the net total as its edit shows it
    QString valorExtenso;   // "( " + the net total in words + " )"
    QDate dataEvento, dataContrato;
    QString quantidadeConvidados;
};

// The 27 value tags and their values, in the order they are replaced; before them, for each of
// the client's CPF, CNPJ and RG that is empty, its phrase ", CNPJ <cnpjcliente>" removed whole.
Substituicoes ValoresDoContrato(const DadosContrato& d);

// The five list tags, in the order they are replaced, and the text of each when the order
// has nothing for it.
const QStringList& TagsDeLista();
const QStringList& TextosSemLista();

// The age a honoree celebrates: the age of the birthday nearest the party's date (today's while
// the order has no date), a party a few days before or after a birthday celebrating that
// birthday; at least 1, and 1 without a birth date.
int IdadeComemorada(const QDate& nascimento, const QDate& dataEvento);

// One line of each list (`idade`: the age celebrated).
QString LinhaAniversariante(int idade, const QString& nome);
QString LinhaItemPacote(const QString& descricao);
QString LinhaAdicional(const QString& descricao, const Money& quantidade, const QString& unidade, const Money& valor,
                       const QString& cortesia);
// The instalment as its number of the count ("Parcela:1/3").
QString LinhaPagamento(const QString& tipoDocumento, int parcela, int parcelaDe, const QDate& vencimento, const Money& valor);
QString LinhaCheque(const QString& banco, const QString& agencia, const QString& conta, int numeroCheque, const QDate& vencimento,
                    const Money& valor);
// The text a list tag is replaced by: each line followed by a line break; `nenhum` alone
// (with its line break) when there is no line.
QString TextoLista(const QStringList& linhas, const QString& nenhum);

// "NÃO ACHOU O TEXTO...\nTag:\"<tag>\""
QString AvisoTagAusente(const QString& tag);

struct Avisos {
    std::function<void(const QString& passo)> passo;    // each step's text (">>>Dados do Cliente...")
    std::function<void(const QString& texto)> aviso;    // a message that does not stop the generation
};

// Copies the template to the working copy (an old copy removed first), fills it with the
// values and the five lists (`listas`: the text of each list tag, in TagsDeLista's order),
// creates the folder of saved contracts and saves the contract there. Returns the saved
// file. Throws EKorva when the template cannot be read or the contract not written: then no
// saved contract is left from this run.
QString GeraContrato(const Caminhos& caminhos, const Substituicoes& valores, const QStringList& listas, const Avisos& avisos);

}  // namespace contrato
