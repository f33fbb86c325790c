// Command layer: stand-in until the module is built; each call is only logged.
#pragma once

struct LinkedList;

// Empties the order list (universe set-up).
void cmdOrderListInit(LinkedList* orders);
// Deletes every order of the list (end of a game).
void cmdOrderListFree(LinkedList* orders);
// Frees every order of the list (universe shut-down).
void cmdOrderListClose(LinkedList* orders);
// Steps every order of the list once.
void cmdOrdersExecute(LinkedList* orders);
// The guard check of protect orders.
void cmdProtectRetaliate();
