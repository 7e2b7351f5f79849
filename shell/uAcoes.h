// The actions of the main window: one table that the ribbon, the profile rights and
// the form factory all read.
#pragma once

#include <QString>
#include <vector>

#include "data/OndeSeDefine.h"
#include "data/upgrade/uReestruturaDB.h"

enum class TAbertura {
    Pagina,     // a tab page of the main window (or a modal window, by the general setting)
    Modal,      // always a modal window owned by the main window
    Especial,   // a handler of the main window (exit, user switch, schema upgrade...)
    Mensagem,   // a module not built: shows its fixed message
    Programa,   // starts a program by file name
    SemHandler, // no handler: the action is never enabled
};

struct TAcaoInfo {
    QString nome;        // action name (also the key of the profile rights)
    QString caption;
    QString categoria;
    QString classeForm;  // form class the action opens (Pagina / Modal)
    TAbertura abertura = TAbertura::Pagina;
    int imagem = -1;     // index in the 16-pixel image list (tab icon)
    QString texto;       // message of a Mensagem action, file of a Programa action
    bool visivel = true;
    QString hint;
};

// A place of an action on the ribbon (an action may stand in several places).
struct TLugarRibbon {
    QString pagina;      // ribbon page caption, as stored (trailing blanks kept)
    QString grupo;       // group caption; empty for a group without caption
    QString acao;
    bool menuAplicacao = false;  // the application menu instead of a group
};

// Every action, once, in the order of the action list.
const std::vector<TAcaoInfo>& TabelaAcoes();
// Null when no action has that name.
const TAcaoInfo* BuscaAcao(const QString& nome);
// The ribbon pages in order, and the places of the actions on them.
const std::vector<QString>& PaginasRibbon();
const std::vector<TLugarRibbon>& LugaresRibbon();
// The group that gathers, on the page of its category, every action of the table that
// opens a form and that no place above puts on the ribbon: its caption, and its places in
// the table's order. Actions without a handler (never enabled) stay out of it.
extern const QString kGrupoOutrasFuncoes;
const std::vector<TLugarRibbon>& LugaresOutrasFuncoes();
// The ribbon page of an action's category ("Relatorios" is "Relatórios   ", "Movimento" is
// "Movimento Financeiro  "...); empty for a category without a page.
QString PaginaDaCategoria(const QString& categoria);
// The page the ribbon opens on.
QString PaginaInicialRibbon();

// Where an action stands on the main window, in the words its tab and button show:
// "Cadastros > Vendedor". Empty for an action that stands on no page.
QString LugarDaAcao(const QString& nome);
// (Installed for ComOndeSeDefine when the program starts.)

// Every action of the table as the profile rights know it (name, caption, category), for the
// upgrade that makes every right of a profile explicit.
QList<UpgradeSettings::AcaoDoPerfil> AcoesDoPerfil();
// The upgrade settings of the running program (UpgradeSettingsForProgram) with the actions.
UpgradeSettings UpgradeSettingsDoPrograma();
