// Resource ids shared by zendrik.rc and the code.
#pragma once
#define IDI_APP 101
