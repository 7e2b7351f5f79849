// What the two client forms (the general one and the buffet edition's) share: the digits of
// a typed text, a document or CEP put in its stored form, the check of a CPF or CNPJ that
// lets the all-zero number through, the lists their lookups read, and the search, delete,
// print, analysis, address copies and field exits both run over their query list (`cons`)
// and their client row.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>
#include <vector>

#include "data/SqlFragment.h"
#include "data/registrations/CadastrosComum.h"
#include "data/registrations/ConsultasCadastro.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "shell/util/uFuncoes.h"

class QWidget;
class TDBEdit;

namespace cliente_comum {

inline QString digitos(const QString& texto)
{
    QString d;
    for (QChar c : texto)
        if (c.isDigit()) d += c;
    return d;
}

// A document or CEP typed without its punctuation is stored in its usual form.
inline void normaliza(TField* f, int n, const QString& mascara)
{
    if (!f) return;
    const QString d = digitos(f->AsString());
    if (d.size() == n) f->SetAsString(cadastros_comum::AplicaMascara(d, mascara));
}

// True for an empty number, the all-zero number and a number whose check digits hold.
inline bool DocumentoValido(const QString& valor, bool cnpj)
{
    const QString d = digitos(valor);
    if (d.isEmpty() || d == QString(cnpj ? 14 : 11, QLatin1Char('0'))) return true;
    try {
        return cnpj ? ValidarCNPJ(valor) : ValidarCPF(valor);
    } catch (const EKorva&) {
        return false;
    }
}

// The lists the lookups of the forms read, made on first use in the main client data module.
inline TClientDataSet* lista(const QString& nome, const QString& sql) { return DMClient->AddDataSet(nome, sql); }

// Reads `ds` again; an error is shown under `rotulo` (the data set's name when empty).
inline void reabre(TClientDataSet* ds, const QString& rotulo = QString())
{
    if (!ds) return;
    try {
        ds->Close();
        ds->Open();
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(rotulo.isEmpty() ? ds->Name() : rotulo, e.message());
    }
}

inline bool TextoVazio(const TField& f) { return f.IsNull() || f.AsString().trimmed().isEmpty(); }
inline bool SemChave(const TField& f) { return f.IsNull() || f.AsInteger() == 0; }

inline bool ConsultaVazia(const TClientDataSet* cons) { return !cons || !cons->Active() || cons->IsEmpty(); }
inline int IdSelecionado(TClientDataSet* cons)
{
    return ConsultaVazia(cons) ? 0 : cons->FieldByName(QStringLiteral("ID")).AsInteger();
}

// Holds the progress window while it lives.
struct TEspera {
    TEspera();
    ~TEspera();
    TEspera(const TEspera&) = delete;
    TEspera& operator=(const TEspera&) = delete;
};

// "Atenção...\nNenhum registro a ser visualizado."
void AvisoNenhumVisualizar();

// Searches the clients into the query list under the progress window; when none is found
// says so and puts the focus on `foco`. False when nothing was found.
bool Localiza(const SqlFragment& condicao, const SqlFragment& ordem, int esperaMs, QWidget* foco);

// Puts the municipality of CLIENTE_ID_MUNICIPIO_PADRAO, and its state, in the address blocks
// of the given suffixes ("" the residential one, "_COMERC", "_COBR").
void MunicipioPadrao(TClientDataSet& ds, std::initializer_list<const char*> sufixos);

// After a save: a new client is searched alone, an altered one is found again in the list.
void MostraSalvo(TClientDataSet* cons, bool novo, int id);

// The texts of the tables (table, text) in which the client has rows of the current company.
QStringList Pendencias(int idCliente, const std::vector<std::pair<const char*, const char*>>& tabelas);
// What a registration row is still used by (the data layer's, shared with the forms of other folders).
using consultas_cadastro::EmUso;

// Deletes the client `ds` holds, audited, once it has no pending rows (`tabelas`), the
// supervisor allows it (CLIENTE_EXCLUIR_SENHA) and the user confirms. True when it went.
bool ExcluiCliente(QWidget* owner, TClientDataSet& ds, int usuario,
                   const std::vector<std::pair<const char*, const char*>>& tabelas);

// "Analisar Cliente" over the client selected in the list.
void AnalisaCliente(QWidget* owner, TClientDataSet* cons);

// The print: the list from the query page, the client's card from the register page.
void Imprime(QWidget* owner, bool naPaginaCadastro, TClientDataSet* cons, TClientDataSet& principal);

// Copies an address block into another (suffixes as above).
void CopiaEndereco(TClientDataSet& ds, const QString& de, const QString& para);
// The blocks a new client's residential address fills: those where nothing was typed (no
// municipality, street, number, district, complement or CEP).
std::vector<QString> BlocosSemEndereco(TClientDataSet& ds);
// The first block ("_COMERC", "_COBR") with something typed but no municipality (the row
// cannot be stored so, and its typed address is not replaced): empty when none. The save
// refuses it with MensagemBlocoSemMunicipio.
QString BlocoSemMunicipio(TClientDataSet& ds);
QString MensagemBlocoSemMunicipio(const QString& sufixo);

// The exit of a CPF or CNPJ field. An invalid number is refused (false, the focus back on it);
// a valid one takes its usual form and, with `procuraDuplicado`, a client of the company with
// the same number is told (refused too with `recusaDuplicado`). `guarda`, when given, skips the
// exit the message itself causes.
bool DocumentoExit(TDBEdit* edit, TClientDataSet& ds, bool cnpj, bool procuraDuplicado, bool recusaDuplicado, bool* guarda);
// The exit of a date field; false (focus back) when the date is refused.
bool DataExit(TDBEdit* edit);
// Puts the state of the block's municipality; false when the block has none.
bool UfDoMunicipio(TClientDataSet& ds, const QString& sufixo);
// False, with "O UF digitado é inválido." and the focus on `foco`, for an invalid state.
bool UfValida(const QString& uf, QWidget* foco);

}  // namespace cliente_comum
