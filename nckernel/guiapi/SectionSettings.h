#pragma once

// Back to the defaults of the section and collation settings (library start, project load).
void ResetSectionSettings();
