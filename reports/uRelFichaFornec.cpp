#include "reports/uRelFichaFornec.h"

TfRelFichaFornec::TfRelFichaFornec(QObject* owner)
    : TfRelFichaLista(owner, QStringLiteral("fRelFichaFornec"), QStringLiteral("cdsRelFornec"), QStringLiteral("Ficha de Fornecedores"),
                      {{QStringLiteral("Código ID"), QStringLiteral("ID"), 0, 0, 90},
                       {QStringLiteral("Nome Fantasia"), QStringLiteral("NOMEFANTASIA"), 1, 0, 500},
                       {QStringLiteral("Razão Social"), QStringLiteral("RAZAOSOCIAL"), 2, 0, 580},
                       {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), 3, 0, 480},
                       {QStringLiteral("Numero"), QStringLiteral("ENDERECONUM"), 3, 480, 100},
                       {QStringLiteral("Complemento"), QStringLiteral("COMPLEMENTO"), 4, 0, 300},
                       {QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), 4, 300, 280},
                       {QStringLiteral("Cidade"), QStringLiteral("NOME"), 5, 0, 360},
                       {QStringLiteral("UF"), QStringLiteral("UF"), 5, 360, 60},
                       {QStringLiteral("CEP"), QStringLiteral("CEP"), 5, 420, 120},
                       {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 6, 0, 170},
                       {QStringLiteral("CPF"), QStringLiteral("CPF"), 6, 170, 130},
                       {QStringLiteral("Inscrição Estadual"), QStringLiteral("INSESTADUAL"), 6, 300, 140},
                       {QStringLiteral("Inscrição Municipal"), QStringLiteral("INSMUNICIPAL"), 6, 440, 140},
                       {QStringLiteral("Telefone 1"), QStringLiteral("FONE1"), 7, 0, 170},
                       {QStringLiteral("Telefone 2"), QStringLiteral("FONE2"), 7, 170, 170},
                       {QStringLiteral("Celular 1"), QStringLiteral("CELULAR1"), 7, 340, 170},
                       {QStringLiteral("Celular 2"), QStringLiteral("CELULAR2"), 7, 510, 170}},
                      QStringLiteral("Listagem de Fornecedores"),
                      {{QStringLiteral("Código ID"), QStringLiteral("ID"), 55},
                       {QStringLiteral("Nome Fantasia"), QStringLiteral("NOMEFANTASIA"), 170},
                       {QStringLiteral("Razão Social"), QStringLiteral("RAZAOSOCIAL"), 200},
                       {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), 180},
                       {QStringLiteral("Numero"), QStringLiteral("ENDERECONUM"), 55},
                       {QStringLiteral("Telefone"), QStringLiteral("FONE1"), 100},
                       {QStringLiteral("Celular"), QStringLiteral("CELULAR1"), 100},
                       {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 120}})
{
}
