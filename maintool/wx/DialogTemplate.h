// Laying out a dialog template of the resource library on a toolkit window: positions and sizes in
// dialog units, converted with the window's font.
#pragma once

#include "maintoolres/MaintoolResources.h"

#include <map>

class wxWindow;
class ResourceModule;

// The id a control of the templates takes on the toolkit: button 1 is the dialog's OK button.
int ToolkitId(int resourceId);

// Creates the template's controls (all but "tabs", which the caller makes) as children of `parent`
// and returns them by resource id; fixed labels are made and not returned. The parent takes the
// template's size.
std::map<int, wxWindow*> CreateTemplateControls(wxWindow* parent, const MaintoolResDialog& dialog,
                                                const ResourceModule& resources);

// The icon of the resource library as the toolkit's bitmap data; false when there is none.
class wxIcon;
bool LoadResourceIcon(const ResourceModule& resources, int id, wxIcon& icon);
