// Heap, local and global memory, and regions of pages. Every heap block
// carries its size so that re-allocation can clear the part it adds; none of
// them moves.
#pragma once

#include "platform/win/types.h"

constexpr DWORD HEAP_NO_SERIALIZE = 0x01;
constexpr DWORD HEAP_GENERATE_EXCEPTIONS = 0x04;
constexpr DWORD HEAP_ZERO_MEMORY = 0x08;
constexpr DWORD HEAP_REALLOC_IN_PLACE_ONLY = 0x10;

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

HANDLE GetProcessHeap();
// A private heap; destroying it frees every block still in it. Null with
// ERROR_NOT_ENOUGH_MEMORY when it cannot be had.
HANDLE HeapCreate(DWORD options, SIZE_T initialSize, SIZE_T maximumSize);
// FALSE with ERROR_INVALID_PARAMETER for the process heap or no heap.
BOOL HeapDestroy(HANDLE heap);
// Null with ERROR_NOT_ENOUGH_MEMORY when the memory is not there.
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
// HEAP_ZERO_MEMORY clears the bytes a growing block gains.
LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID memory, SIZE_T bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID memory);
// The block's size in bytes; (SIZE_T)-1 for a null block.
SIZE_T HeapSize(HANDLE heap, DWORD flags, LPCVOID memory);

// Moveable blocks are fixed here; the handle is the block's address.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL LocalFree(HLOCAL memory);  // null on success
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL GlobalFree(HGLOBAL memory);  // null on success

constexpr DWORD MEM_COMMIT = 0x1000;
constexpr DWORD MEM_RESERVE = 0x2000;
constexpr DWORD MEM_RELEASE = 0x8000;
constexpr DWORD PAGE_READWRITE = 0x04;

// A region of whole pages, reserved and committed at once (MEM_RESERVE |
// MEM_COMMIT, PAGE_READWRITE, at an address of the system's choosing) and
// zeroed. It counts against the process's memory limits as soon as it is
// had, so asking for one answers whether that much memory can be had.
// Null with ERROR_NOT_ENOUGH_MEMORY when it cannot, ERROR_INVALID_PARAMETER
// for another kind of region or no size.
LPVOID VirtualAlloc(LPVOID address, SIZE_T bytes, DWORD allocationType, DWORD protect);
// Releases a whole region (size 0, MEM_RELEASE); FALSE with
// ERROR_INVALID_PARAMETER for anything else.
BOOL VirtualFree(LPVOID address, SIZE_T bytes, DWORD freeType);
